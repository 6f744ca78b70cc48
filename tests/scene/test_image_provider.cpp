// Pictures for "image://auto/": percent-encoded paths, formats from the
// content, scaling, and only files of the vehicle-images folder.
#include "scene/AutoImageProvider.h"

#include "foundation/fileutils/FileUtils.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QDir>
#include <QUrl>

#include <filesystem>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

namespace {

// A 400 x 200 picture stored as PNG under a name that says JPEG.
QString writePicture(const QString& path)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

QString encoded(const QString& path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

} // namespace

class ImageProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = QString::fromStdString(FileUtils::vehicleImagesPath());
        mFile = writePicture(mFolder + "car one.jpg");
    }
    QString mFolder;
    QString mFile;
    AutoImageProvider mProvider;
};

TEST_F(ImageProvider, PercentEncodedPathAndFormatFromContent)
{
    QSize size;
    const QImage image = mProvider.requestImage(encoded(mFile), &size, QSize(-1, -1));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QSize(400, 200), size);
    // The path of an absolute source may arrive without its first "/".
    EXPECT_FALSE(mProvider.requestImage(encoded(mFile).mid(1), &size, QSize()).isNull());
}

TEST_F(ImageProvider, Scaling)
{
    const struct {
        QSize requested;
        QSize expected;
    } cases[] = {
        {QSize(100, 100), QSize(100, 50)}, {QSize(100, 0), QSize(100, 50)}, {QSize(0, 50), QSize(100, 50)},
        {QSize(0, 0), QSize(400, 200)},    {QSize(-1, 100), QSize(400, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(c.requested.width()).arg(c.requested.height()).toStdString());
        QSize size;
        const QImage image = mProvider.requestImage(encoded(mFile), &size, c.requested);
        EXPECT_EQ(c.expected, image.size());
        EXPECT_EQ(c.expected, size);
    }
}

TEST_F(ImageProvider, MissingOrUnreadableGivesAnEmptyImage)
{
    QSize size(1, 1);
    EXPECT_TRUE(mProvider.requestImage(encoded(mFolder + "missing.png"), &size, QSize(100, 100)).isNull());
    EXPECT_EQ(QSize(0, 0), size);
    testsupport::writeFile((mFolder + "broken.png").toStdString(), "not a picture");
    EXPECT_TRUE(mProvider.requestImage(encoded(mFolder + "broken.png"), &size, QSize()).isNull());
}

TEST_F(ImageProvider, ServesOnlyTheVehicleImagesFolder)
{
    const QString outside = QString::fromStdString(testsupport::makeTempDir("outside"));
    const QString foreign = writePicture(outside + "/car.png");
    QSize size;
    EXPECT_TRUE(mProvider.requestImage(encoded(foreign), &size, QSize()).isNull());
    // Climbing out of the folder, encoded or not.
    const QString climb = mFolder + "../../" + QDir(mFolder + "../..").relativeFilePath(foreign);
    EXPECT_TRUE(mProvider.requestImage(encoded(climb), &size, QSize()).isNull());
    EXPECT_TRUE(mProvider.requestImage(climb.toUtf8().toPercentEncoding(), &size, QSize()).isNull());
    // A link inside the folder to a file outside it.
    std::filesystem::create_symlink(foreign.toStdString(), (mFolder + "link.png").toStdString());
    EXPECT_TRUE(mProvider.requestImage(encoded(mFolder + "link.png"), &size, QSize()).isNull());
    // A folder whose name only starts like the images folder.
    const QString sibling = mFolder.chopped(1) + "Evil";
    QDir().mkpath(sibling);
    EXPECT_TRUE(mProvider.requestImage(encoded(writePicture(sibling + "/car.png")), &size, QSize()).isNull());
}
