// The folder dialog of the storage notice and the save-path page as a user
// works it: the page's button opens it at the current storage folder,
// showing folders only; the folder the user chose (a path typed and
// Return, a path typed and Choose, a folder clicked and Choose) becomes
// the storage folder, not the one the dialog happened to show.
#include "qml/support/QmlHarness.h"

#include "managers/support/ManagerRig.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <filesystem>
#include <memory>

// Tests the folder choice end to end: a QML page is hosted in a small window with the program's
// real facade and scene controllers behind it, and Qt's own file dialog is driven by key and mouse
// events. The fixture builds a folder tree and the program; a test then shows a page, clicks its
// button, polls for the dialog, answers it and compares the scene's storage folder. The dialog is
// looked up among the application's visible windows, so a test waits until it is gone before going
// on to the next page.
QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    // Both variables are set before the application is constructed, because Qt picks its platform
    // plugin in that constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // The dialog is a widget: the program runs a widget application.
    return new QApplication(argc, argv);
}

namespace {

namespace fs = std::filesystem;

enum class Way { TypedReturn, TypedChoose, ClickedChoose };

// The folder dialog open now, or null.
QFileDialog* openDialog()
{
    // Visibility decides, not existence: a dialog that is closed but not yet deleted counts as
    // gone.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The names the dialog lists in the folder it shows, once it has read it.
QStringList listed(QFileDialog* dialog)
{
    // These are object names inside Qt's own dialog widget. If either child is not found the list
    // is empty, which a polling caller sees as not ready yet.
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!view || !model)
        return {};
    QStringList names;
    // The root index belongs to the view's model, so the rows are asked of that model too. The
    // file system model reads folders in the background, so an early call may return few names or
    // none.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    return names;
}

class FolderDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        mBase = testsupport::makeTempDir("folder-dialog");
        // The current storage folder holds a file and the folder to choose;
        // the program's working folder is elsewhere.
        mCurrent = mBase + "/maps";
        mChosen = mCurrent + "/chosen";
        // This creates the storage folder as well, as the parent of the chosen one, so the text
        // file can be written into it below.
        fs::create_directories(mChosen);
        fs::create_directories(mBase + "/work");
        testsupport::writeFile(mCurrent + "/notes.txt", "not a folder");
        // A file dialog given no folder starts in the working folder. Keeping that apart from the
        // storage folder lets the tests tell the two starting points apart.
        QDir::setCurrent(QString::fromStdString(mBase + "/work"));
        mProgram = std::make_unique<managertest::Program>(managertest::serverServices());
        mProgram->scene->setStorageFolder(QString::fromStdString(mCurrent));
    }

    // The page in a window of its own, as the shell shows it.
    QQuickWindow* show(const char* type)
    {
        BridgeObjects objects;
        objects.platform = mProgram->facade.get();
        objects.scene = mProgram->scene.get();
        objects.update = mProgram->updateScene.get();
        objects.texts = &mTexts;
        qmltest::initResources();
        mEngine = std::make_unique<QQmlEngine>();
        installBridge(mEngine.get(), objects);
        QQmlComponent component(mEngine.get());
        // The host document is built in memory with the page's type name spliced in. Its URL
        // serves as the base address and in error messages; no file needs to exist there.
        component.setData(QByteArray("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                     "import \"qrc:/qml/system\"\nimport \"qrc:/qml/scene\"\n"
                                     "Window { width: 900; height: 680; visible: true\n"
                                     "  DLTLog { id: dltLog }\n  ")
                              + type + " { objectName: \"page\"; anchors.fill: parent } }\n",
                          QUrl(QStringLiteral("qrc:/qml/FolderDialogHost.qml")));
        // A document that fails to load, or whose root is not a window, gives null here. The
        // caller must check the result, since the check below does not end the test by itself.
        mWindow.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(mWindow) << qPrintable(component.errorString());
        if (!mWindow)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
        // Nothing in the host document calls the page's start, so it is invoked here.
        QMetaObject::invokeMethod(mWindow->findChild<QObject*>(QStringLiteral("page")), "start");
        return mWindow.get();
    }

    // A missing item fails the test but leaves just this function; the caller then stops at its
    // wait for the dialog.
    void click(const char* name)
    {
        auto* item = mWindow->findChild<QQuickItem*>(QLatin1String(name));
        ASSERT_TRUE(item) << name;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, Qt::KeyboardModifiers(), centre.toPoint());
    }

    void choose(QFileDialog* dialog, Way way, const std::string& folder)
    {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(edit && buttons);
        // The accepting button is fetched by its standard role, so its label and the language do
        // not matter.
        QPushButton* chooseButton = buttons->button(QDialogButtonBox::Open);
        ASSERT_TRUE(chooseButton);
        if (way == Way::ClickedChoose) {
            // The view the dialog shows (its list or its details).
            QAbstractItemView* view = nullptr;
            // The dialog holds a list and a details view, of which one is shown, and also a
            // sidebar that is an item view too. Hence both the visibility and the name are
            // checked.
            for (auto* candidate : dialog->findChildren<QAbstractItemView*>()) {
                if (candidate->isVisible() && (candidate->objectName() == QLatin1String("listView")
                                               || candidate->objectName() == QLatin1String("treeView")))
                    view = candidate;
            }
            ASSERT_TRUE(view);
            // Rows show bare names, so a path ending in /maps/chosen is looked up as "chosen".
            const QString name = QString::fromStdString(fs::path(folder).filename().string());
            QModelIndex target;
            ASSERT_TRUE(managertest::waitFor([&] {
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row) {
                    if (view->model()->index(row, 0, root).data().toString() == name)
                        target = view->model()->index(row, 0, root);
                }
                return target.isValid();
            }));
            // Item rectangles are in viewport coordinates, and the viewport is the widget that
            // receives the mouse.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(),
                              view->visualRect(target).center());
            // Selecting a row puts its name in the edit field. Waiting for that ensures the button
            // accepts the clicked folder.
            ASSERT_TRUE(managertest::waitFor([&] { return edit->text() == name; })) << qPrintable(edit->text());
            QTest::mouseClick(chooseButton, Qt::LeftButton);
            return;
        }
        // Any text already in the field would otherwise run together with the typed path.
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(folder));
        if (way == Way::TypedReturn)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(chooseButton, Qt::LeftButton);
    }

    std::string mBase, mCurrent, mChosen;
    // Members are destroyed in reverse order: the window, then the engine, then the texts and the
    // program that the bridge points to.
    std::unique_ptr<managertest::Program> mProgram;
    DefLanguages mTexts;
    std::unique_ptr<QQmlEngine> mEngine;
    std::unique_ptr<QQuickWindow> mWindow;
};

} // namespace

TEST_F(FolderDialog, TheFolderTheUserChoseBecomesTheStorageFolder)
{
    // Two pages times three ways of choosing. On the notice page, the button that opens the dialog
    // is the one with "cancel" in its name.
    const struct {
        const char* page;
        const char* button;
        Way way;
        const char* name;
    } cases[] = {
        {"NotificationStoragePath", "updatesavepathcancelbtn", Way::TypedReturn, "notice, typed and Return"},
        {"NotificationStoragePath", "updatesavepathcancelbtn", Way::TypedChoose, "notice, typed and Choose"},
        {"NotificationStoragePath", "updatesavepathcancelbtn", Way::ClickedChoose, "notice, clicked and Choose"},
        {"UpdateSavePath", "updatesavepathChangebtn", Way::TypedReturn, "save path, typed and Return"},
        {"UpdateSavePath", "updatesavepathChangebtn", Way::TypedChoose, "save path, typed and Choose"},
        {"UpdateSavePath", "updatesavepathChangebtn", Way::ClickedChoose, "save path, clicked and Choose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the chosen folder as the storage folder; without this the next
        // dialog would open one level too deep.
        mProgram->scene->setStorageFolder(QString::fromStdString(mCurrent));
        ASSERT_TRUE(show(c.page));
        click(c.button);
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(managertest::waitFor([&] { return (dialog = openDialog()) != nullptr; }));
        // At the current storage folder, its folders only.
        EXPECT_EQ(QString::fromStdString(mCurrent), dialog->directory().absolutePath());
        // Seeing the folder listed first gives the check for the text file its meaning, as an
        // unread folder would list neither.
        ASSERT_TRUE(managertest::waitFor([&] { return listed(dialog).contains(QStringLiteral("chosen")); }))
            << qPrintable(listed(dialog).join(", "));
        EXPECT_FALSE(listed(dialog).contains(QStringLiteral("notes.txt"))) << qPrintable(listed(dialog).join(", "));

        ASSERT_NO_FATAL_FAILURE(choose(dialog, c.way, mChosen));
        ASSERT_TRUE(managertest::waitFor([] { return openDialog() == nullptr; }));
        EXPECT_EQ(QString::fromStdString(mChosen), mProgram->scene->getStorageFolder());
        // The window goes before the engine that its QML objects depend on.
        mWindow.reset();
        mEngine.reset();
    }
}

TEST_F(FolderDialog, CancelKeepsTheStorageFolder)
{
    ASSERT_TRUE(show("UpdateSavePath"));
    click("updatesavepathChangebtn");
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(managertest::waitFor([&] { return (dialog = openDialog()) != nullptr; }));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(edit);
    // A different folder is typed before Escape, so a dialog that passed on its text without being
    // accepted would be caught.
    QTest::keyClicks(edit, QString::fromStdString(mChosen));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(managertest::waitFor([] { return openDialog() == nullptr; }));
    EXPECT_EQ(QString::fromStdString(mCurrent), mProgram->scene->getStorageFolder());
}

// The dialog opens over the middle of the page's window, within it, and
// stays above it.
TEST_F(FolderDialog, TheDialogOpensOverTheWindow)
{
    for (const char* page : {"NotificationStoragePath", "UpdateSavePath"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(show(page));
        // Away from the origin, a dialog placed at the screen's corner fails. The 900 by 680
        // window now has its centre near (750, 540).
        mWindow->setPosition(300, 200);
        QCoreApplication::processEvents();
        click(QLatin1String(page) == QLatin1String("UpdateSavePath") ? "updatesavepathChangebtn" : "updatesavepathcancelbtn");
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(managertest::waitFor([&] { return (dialog = openDialog()) != nullptr; }));
        const QRect window = mWindow->geometry();
        // The frame is included, so the title bar must fit inside the window as well.
        const QRect placed = dialog->frameGeometry();
        EXPECT_TRUE(window.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                             << placed.height() << " outside the window at " << window.x() << ","
                                             << window.y() << " " << window.width() << "x" << window.height();
        // The offsets in x and y are added: 2 and 2 pass, 3 and 2 do not.
        EXPECT_LE((placed.center() - window.center()).manhattanLength(), 4);
        ASSERT_TRUE(dialog->windowHandle());
        // The transient parent is what asks the window system to keep the dialog above the page's
        // window.
        EXPECT_EQ(mWindow.get(), dialog->windowHandle()->transientParent());
        dialog->reject();
        ASSERT_TRUE(managertest::waitFor([] { return openDialog() == nullptr; }));
    }
}
