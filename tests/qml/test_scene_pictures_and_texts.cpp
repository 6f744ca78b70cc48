// The real main window, offscreen, shows every scene of the screen tour
// with the tour's sample data, left to right and right to left. On each,
// no picture draws visible pixels under a control (a button, a field, a
// mouse area) or a text it does not belong to, no text is cut (elided,
// clipped, or wider than its box) and no two texts lie over each other.
#include "qml/support/QmlHarness.h"

#include "events/SceneIds.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"
#include "scene/ScreenTourData.h"
#include "scene/Screenshot.h"
#include "scene/UpdateSceneController.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// Both environment variables must be set before the application object exists, because Qt reads
// the platform name while constructing QGuiApplication. With "offscreen" no display is needed, and
// with the software backend the scenes are drawn without a graphics card.
QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qmltest::prepareWebEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

namespace {

// isVisible() already takes the parents into account, but opacity() is the item's own value, so
// the walk up is what finds an item hidden by a parent at opacity 0.
bool shown(const QQuickItem* item)
{
    if (!item->window())
        return false;
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return true;
}

QRectF boxOf(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What of `rect` (in the window) the clipping items above `item` let show.
QRectF clipped(const QQuickItem* item, QRectF rect)
{
    // The walk starts at the item itself, so its own clip counts as well. When a clipping box and
    // the rectangle do not meet, the result is an empty rectangle, which overlap() then never
    // reports.
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (i->clip())
            rect &= boxOf(i);
    }
    return rect;
}

// An item counts as its own ancestor here. faultsOf relies on that: a picture that is itself the
// root of a control is taken as belonging to the control.
bool isAncestor(const QQuickItem* ancestor, const QQuickItem* item)
{
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (i == ancestor)
            return true;
    }
    return false;
}

QString nameOf(const QQuickItem* item)
{
    // A named item gives its object name alone. An unnamed one gives up to three links, itself
    // first, such as "QQuickImage<QQuickItem<footer", so that a fault can be traced to a place in
    // the document.
    if (!item->objectName().isEmpty())
        return item->objectName();
    QStringList chain;
    for (const QQuickItem* i = item; i && chain.size() < 3; i = i->parentItem())
        chain << (i->objectName().isEmpty() ? QString::fromLatin1(i->metaObject()->className()) : i->objectName());
    return chain.join(QLatin1Char('<'));
}

bool isControl(const QQuickItem* item)
{
    // The classes are matched by name, which needs no private Qt Quick headers and also accepts
    // the types QML documents derive from them.
    return item->inherits("QQuickMouseArea") || item->inherits("QQuickAbstractButton")
        || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// The item a control makes clickable: a mouse area filling its parent
// makes the parent (and every parent of that size) the control.
const QQuickItem* controlRoot(const QQuickItem* control)
{
    const QRectF box = boxOf(control);
    const QQuickItem* root = control;
    // The climb stops below the topmost item, which has no parent. If that one could become the
    // root, a mouse area filling the window would own every picture in it and no fault would be
    // found there.
    while (root->parentItem() && root->parentItem()->parentItem()) {
        const QRectF up = boxOf(root->parentItem());
        // Each parent is compared with the control's own box, not with the previous step, so
        // differences of up to a pixel cannot add up over a long chain of parents.
        if (qAbs(up.left() - box.left()) > 1 || qAbs(up.top() - box.top()) > 1 || qAbs(up.width() - box.width()) > 1
            || qAbs(up.height() - box.height()) > 1)
            break;
        root = root->parentItem();
    }
    return root;
}

// Where a text's letters lie in the window: its content box placed in the
// item by the alignment and padding it is drawn with.
QRectF letters(const QQuickItem* text)
{
    const qreal w = text->property("contentWidth").toReal();
    const qreal h = text->property("contentHeight").toReal();
    const qreal left = text->property("leftPadding").toReal();
    const qreal right = text->property("rightPadding").toReal();
    const qreal top = text->property("topPadding").toReal();
    const qreal bottom = text->property("bottomPadding").toReal();
    // The effective alignment already includes the layout mirroring, so the same sums hold in both
    // directions. With a width of 200, paddings of 10 and letters 80 wide, x is 10 at the left,
    // 200 - 10 - 80 = 110 at the right and 10 + (180 - 80) / 2 = 60 in the middle.
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    qreal x = left;
    if (horizontal & Qt::AlignRight)
        x = text->width() - right - w;
    else if (horizontal & Qt::AlignHCenter)
        x = left + (text->width() - left - right - w) / 2;
    qreal y = top;
    if (vertical & Qt::AlignBottom)
        y = text->height() - bottom - h;
    else if (vertical & Qt::AlignVCenter)
        y = top + (text->height() - top - bottom - h) / 2;
    return text->mapRectToScene(QRectF(x, y, w, h));
}

// The part of a picture file that is not transparent, as fractions of
// its size; null when all of it is.
QRectF opaquePart(const QString& source)
{
    // Scanning a picture pixel by pixel is slow and the same files return on many scenes, so each
    // source is measured once and kept until the process ends, across both directions of the test.
    static QHash<QString, QRectF> known;
    const auto at = known.constFind(source);
    if (at != known.cend())
        return *at;
    // A picture that is not in the resources, or that cannot be read, counts as visible all over.
    QRectF part(0, 0, 1, 1);
    if (source.startsWith(QLatin1String("qrc:"))) {
        // Dropping three characters turns "qrc:/a.png" into ":/a.png", the form in which QImage
        // opens a resource.
        const QImage image(source.mid(3));
        if (!image.isNull()) {
            // The bounds start inside out, so the first visible pixel sets all four. If x1 is
            // still -1 after the scan, no pixel was visible.
            int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
            for (int y = 0; y < image.height(); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(image.convertToFormat(QImage::Format_ARGB32).constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // Pixels with an alpha below 24 of 255 are too faint to count as covering
                    // something.
                    if (qAlpha(line[x]) < 24)
                        continue;
                    x0 = qMin(x0, x);
                    y0 = qMin(y0, y);
                    x1 = qMax(x1, x);
                    y1 = qMax(y1, y);
                }
            }
            // The last column and row are included in the bounds, hence the + 1. In a picture 100
            // wide with visible columns 10 to 89, the part starts at 0.1 and is (89 + 1 - 10) /
            // 100 = 0.8 wide.
            part = x1 < 0 ? QRectF()
                          : QRectF(qreal(x0) / image.width(), qreal(y0) / image.height(),
                                   qreal(x1 + 1 - x0) / image.width(), qreal(y1 + 1 - y0) / image.height());
        }
    }
    known.insert(source, part);
    return part;
}

// Where a picture's visible pixels lie in the window.
QRectF visiblePixels(const QQuickItem* image)
{
    // The painted size differs from the item's when the fill mode keeps the proportions. A picture
    // painted 60 wide in an item of 100 starts at x = 20 when centred, and at 40 when aligned
    // right.
    const qreal pw = image->property("paintedWidth").toReal();
    const qreal ph = image->property("paintedHeight").toReal();
    const int horizontal = image->property("horizontalAlignment").toInt();
    const int vertical = image->property("verticalAlignment").toInt();
    qreal x = (image->width() - pw) / 2;
    if (horizontal & Qt::AlignLeft)
        x = 0;
    else if (horizontal & Qt::AlignRight)
        x = image->width() - pw;
    qreal y = (image->height() - ph) / 2;
    if (vertical & Qt::AlignTop)
        y = 0;
    else if (vertical & Qt::AlignBottom)
        y = image->height() - ph;
    const QRectF part = opaquePart(image->property("source").toUrl().toString());
    // A null part means a wholly transparent picture, which can cover nothing.
    if (part.isNull())
        return QRectF();
    // Mirroring swaps the sides of the visible part but keeps its width: a part from 0.1 to 0.4
    // lies from 0.6 to 0.9 when mirrored, so its left becomes 1 - 0.4.
    qreal left = part.left();
    if (image->property("mirror").toBool())
        left = 1 - part.right();
    QRectF pixels(x + left * pw, y + part.top() * ph, part.width() * pw, part.height() * ph);
    // The painted area can be larger than the item, as with a cropping fill mode; only what lies
    // in the item's own box is counted.
    pixels &= QRectF(0, 0, image->width(), image->height());
    return clipped(image, image->mapRectToScene(pixels));
}

// True when two boxes share more than a pixel each way.
bool overlap(const QRectF& a, const QRectF& b)
{
    // Both directions must pass the limit, so neighbours that touch, or share a long seam a
    // fraction of a pixel wide through rounding, do not overlap.
    const QRectF common = a & b;
    return common.width() > 1 && common.height() > 1;
}

bool insideFlickable(const QQuickItem* item)
{
    for (const QQuickItem* i = item->parentItem(); i; i = i->parentItem()) {
        if (i->inherits("QQuickFlickable"))
            return true;
    }
    return false;
}

void collect(QQuickItem* item, QList<QQuickItem*>& into)
{
    // A hidden item ends the descent, so nothing below it is collected. Items without a size are
    // kept, since their children may still be drawn; faultsOf drops the sizeless ones themselves.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    into << item;
    for (QQuickItem* child : item->childItems())
        collect(child, into);
}

QString quoted(const QQuickItem* text)
{
    return QLatin1Char('"') + text->property("text").toString().left(40) + QLatin1Char('"');
}

// What is wrong with what the window shows now, one line a fault.
QStringList faultsOf(QQuickWindow* window)
{
    // What is drawn on top: the page, popup or settings page on top of the
    // page stack, and what lies outside the stack (the top bar, the footer).
    QList<QQuickItem*> items;
    QQuickItem* stack = window->findChild<QQuickItem*>(QStringLiteral("stackView"));
    QQuickItem* top = stack ? qobject_cast<QQuickItem*>(stack->property("currentItem").value<QObject*>()) : nullptr;
    QList<QQuickItem*> all;
    collect(window->contentItem(), all);
    for (QQuickItem* item : all) {
        // Without a stack everything is kept. With a stack that has no current item, the stack and
        // all in it are left out, and only what lies outside is checked.
        if (!stack || !isAncestor(stack, item) || (top && isAncestor(top, item)))
            items << item;
    }
    const QRectF screen(0, 0, window->width(), window->height());
    QList<QQuickItem*> pictures;
    QList<QQuickItem*> controls;
    QList<QQuickItem*> texts;
    for (QQuickItem* item : items) {
        if (!shown(item) || item->width() <= 0 || item->height() <= 0)
            continue;
        // Items outside the window, or scrolled or clipped out of sight, cannot disturb anything
        // the user sees.
        if (!overlap(clipped(item, boxOf(item)), screen))
            continue;
        // Status 1 is Image.Ready. A picture still loading or failed has no pixels to measure, and
        // falls through all three lists.
        if (item->inherits("QQuickImage") && item->property("status").toInt() == 1
            && !item->property("source").toUrl().isEmpty())
            pictures << item;
        else if (isControl(item))
            controls << item;
        else if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty())
            texts << item;
    }

    QStringList faults;
    for (QQuickItem* picture : pictures) {
        const QRectF pixels = visiblePixels(picture);
        if (pixels.isEmpty())
            continue;
        const QString source = picture->property("source").toUrl().toString();
        for (QQuickItem* control : controls) {
            const QQuickItem* root = controlRoot(control);
            // The control's own pictures (its background, its icon), and
            // controls drawn on the picture.
            const QRectF face = boxOf(picture);
            const QRectF area = boxOf(control);
            // A picture with the same box as the control is taken as its background even when it
            // is a sibling, where the ancestor tests would not connect the two.
            const bool sameBox = qAbs(face.left() - area.left()) <= 1 && qAbs(face.top() - area.top()) <= 1
                && qAbs(face.width() - area.width()) <= 1 && qAbs(face.height() - area.height()) <= 1;
            if (sameBox || isAncestor(root, picture) || isAncestor(picture, control))
                continue;
            if (overlap(pixels, clipped(control, boxOf(control))))
                faults << QStringLiteral("picture %1 (%2) under the control %3").arg(source, nameOf(picture), nameOf(control));
        }
        for (QQuickItem* text : texts) {
            if (isAncestor(picture, text))
                continue;
            bool sameControl = false;
            // A picture and a text under the same control root, such as a button's background and
            // its label, belong together. A mouse area filling a panel therefore also exempts the
            // panel's pictures and texts from each other.
            for (QQuickItem* control : controls) {
                const QQuickItem* root = controlRoot(control);
                if (isAncestor(root, picture) && isAncestor(root, text))
                    sameControl = true;
            }
            if (sameControl)
                continue;
            // The letters are compared rather than the text's box, so a picture may stand in the
            // empty part of a wide text item.
            if (overlap(pixels, clipped(text, letters(text))))
                faults << QStringLiteral("picture %1 (%2) under the text %3 (%4)")
                              .arg(source, nameOf(picture), quoted(text), nameOf(text));
        }
    }

    for (int i = 0; i < texts.size(); ++i) {
        QQuickItem* text = texts[i];
        const QRectF shape = letters(text);
        // Wrap mode 0 is Text.NoWrap, and font size mode 0 is Text.FixedSize.
        const bool wraps = text->property("wrapMode").toInt() != 0;
        // A text set smaller to fit is measured as drawn.
        const bool fits = text->property("fontSizeMode").toInt() != 0;
        // The implicit width includes the paddings and is compared with the full width below; the
        // content width does not, and is compared with this room. In an item 200 wide with
        // paddings of 10 the room is 180, so letters 182 wide are a fault and 181 are not. The
        // branches are exclusive, so a text gets at most one such fault.
        const qreal room = text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
        if (text->property("truncated").toBool())
            faults << QStringLiteral("text %1 (%2) cut short").arg(quoted(text), nameOf(text));
        else if (!wraps && !fits && text->property("implicitWidth").toReal() > text->width() + 1)
            faults << QStringLiteral("text %1 (%2) wider than its box (%3 > %4)")
                          .arg(quoted(text), nameOf(text))
                          .arg(text->property("implicitWidth").toReal())
                          .arg(text->width());
        else if ((wraps || fits) && text->property("contentWidth").toReal() > room + 1)
            faults << QStringLiteral("text %1 (%2) drawn wider than its box").arg(quoted(text), nameOf(text));
        else if (!insideFlickable(text) && clipped(text, shape).width() + 1 < shape.width())
            faults << QStringLiteral("text %1 (%2) cut by a clipping item").arg(quoted(text), nameOf(text));
        // Starting after i compares each pair once and never a text with itself.
        for (int j = i + 1; j < texts.size(); ++j) {
            QQuickItem* other = texts[j];
            if (isAncestor(text, other) || isAncestor(other, text))
                continue;
            if (overlap(clipped(text, shape), clipped(other, letters(other))))
                faults << QStringLiteral("texts %1 (%2) and %3 (%4) overlap")
                              .arg(quoted(text), nameOf(text), quoted(other), nameOf(other));
        }
    }
    return faults;
}

// Each direction gets a fresh engine and window, but the two controllers come from getInstance()
// and keep their state from one test to the next. SetUp therefore notes the stored region before
// the test stages its own, and TearDown puts it back along with the language and the layout
// direction.
class ScenePicturesAndTexts : public ::testing::TestWithParam<screentour::Setting> {
protected:
    void SetUp() override
    {
        engine = qmltest::makeEngine();
        QString error;
        root.reset(qmltest::create(*engine, "qrc:/qml/QebHome.qml", &error));
        ASSERT_TRUE(root) << qPrintable(error);
        window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(window);
        scene = SceneController::getInstance();
        update = UpdateSceneController::getInstance();
        region = screentour::storedRegion(*scene);
    }
    void TearDown() override
    {
        scene->setLayoutMirroringEnabled(false);
        scene->setCurrentLanguage(QStringLiteral("en_US"));
        screentour::storeRegion(*scene, region);
    }

    // The engine is declared before the root so that it is destroyed after it; the window's
    // objects must not outlive their engine.
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> root;
    // The same object as root, which owns it.
    QQuickWindow* window = nullptr;
    SceneController* scene = nullptr;
    UpdateSceneController* update = nullptr;
    std::string region;
};

} // namespace

TEST_P(ScenePicturesAndTexts, NoPictureUnderAControlOrATextAndNoTextCutOrCovered)
{
    screentour::stage(*scene, *update, GetParam());
    qmltest::settle(window);
    int checked = 0;
    // nextScene(-1) gives the first scene of the tour, and a negative id ends it.
    for (int id = Screenshot::nextScene(-1); id >= 0; id = Screenshot::nextScene(id)) {
        update->setValueScene(id);
        scene->sendCurrentViewMode(id);
        // These two scenes show a running or paused download, so its sample state is published
        // once the scene has been requested and before the window settles for measuring.
        if (id == sceneid::scene_UPDATE_DOWNLOAD || id == sceneid::scene_UPDATE_PAUSE)
            screentour::publishDownload(*update, id == sceneid::scene_UPDATE_PAUSE);
        qmltest::settle(window);
        const QStringList faults = faultsOf(window);
        EXPECT_TRUE(faults.isEmpty()) << "scene " << id << " ("
                                      << qPrintable(scenetable::documentOf(id, scene->getRegionType() == 0)) << "):\n"
                                      << qPrintable(faults.join(QLatin1Char('\n')));
        ++checked;
    }
    // Keeps the test from passing on an empty or badly shortened tour, where no scene would have
    // had the chance to fail.
    EXPECT_GT(checked, 50);
}

// The generated names tell the two runs apart in the results. Any setting other than Korea is
// named "RightToLeft", so a third value needs a name of its own: GoogleTest does not accept
// duplicate names.
INSTANTIATE_TEST_SUITE_P(Directions, ScenePicturesAndTexts,
                         ::testing::Values(screentour::Setting::Korea, screentour::Setting::Mirrored),
                         [](const ::testing::TestParamInfo<screentour::Setting>& info) {
                             return std::string(info.param == screentour::Setting::Korea ? "LeftToRight" : "RightToLeft");
                         });
