// The real main window, offscreen and in the mirrored (right-to-left)
// layout, shows every scene of the scene table in turn. On each, only the
// layout may be mirrored, never what is written: no text drawn flipped (by a
// negative scale or a mirroring transform on it or above it), no picture
// with characters in it (the progress steps' numbers, the popups' marks)
// shown flipped, and the progress steps drawn in their right-to-left form.
// And every text with room to spare is aligned to the other side than in
// the left-to-right window (a control that mirrors its own alignment under
// the window's inherited mirroring turns it back).
#include "qml/support/QmlHarness.h"

#include "events/SceneIds.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"
#include "scene/ScreenTourData.h"
#include "scene/Screenshot.h"
#include "scene/UpdateSceneController.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QGuiApplication>
#include <QQuickItem>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qmltest::prepareWebEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

namespace {

bool shown(const QQuickItem* item)
{
    // A view's delegate it let go of is in no window.
    if (!item->window())
        return false;
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return true;
}

// True when the item is drawn flipped left to right: its own right edge
// lands left of its left edge in the window.
bool drawnFlipped(QQuickItem* item)
{
    const QPointF left = item->mapToScene(QPointF(0, 0));
    const QPointF right = item->mapToScene(QPointF(qMax<qreal>(item->width(), 1), 0));
    return right.x() < left.x();
}

// Pictures with characters drawn in them.
bool holdsCharacters(const QString& source)
{
    for (const char* name : {"progress_step", "img_q.png", "img_alert.png", "img_error.png", "img_info.png"}) {
        if (source.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

void collect(QQuickItem* item, QList<QQuickItem*>& into)
{
    into << item;
    for (QQuickItem* child : item->childItems())
        collect(child, into);
}

// What is wrong with the scene's mirrored form, one line a fault.
QStringList faultsOf(QQuickWindow* window)
{
    QStringList faults;
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    for (QQuickItem* item : items) {
        if (!shown(item))
            continue;
        const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                          : item->objectName();
        if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty() && drawnFlipped(item))
            faults << QStringLiteral("text \"%1\" (%2) drawn flipped").arg(item->property("text").toString(), name);
        if (item->inherits("QQuickImage")) {
            const QString source = item->property("source").toUrl().toString();
            if (!holdsCharacters(source))
                continue;
            if (item->property("mirror").toBool() || drawnFlipped(item))
                faults << QStringLiteral("picture %1 (%2) shown flipped").arg(source, name);
            if (source.contains(QLatin1String("progress_step")) && !source.endsWith(QLatin1String("_ab.png")))
                faults << QStringLiteral("progress steps %1 (%2) in their left-to-right form").arg(source, name);
        }
    }
    return faults;
}

// Where an item lies: its name and the kinds of the items above it.
QString placeOf(const QQuickItem* item)
{
    QStringList chain{item->objectName()};
    for (const QQuickItem* i = item->parentItem(); i; i = i->parentItem())
        chain << (i->objectName().isEmpty() ? QString::fromLatin1(i->metaObject()->className()) : i->objectName());
    return chain.join(QLatin1Char('<'));
}

// The visible texts with room to spare, and their effective alignment.
QList<QPair<QPointer<QQuickItem>, int>> alignedTexts(QQuickWindow* window)
{
    QList<QPair<QPointer<QQuickItem>, int>> texts;
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    for (QQuickItem* item : items) {
        if (!shown(item) || !item->inherits("QQuickText") || item->property("text").toString().isEmpty())
            continue;
        if (item->width() <= item->property("contentWidth").toReal() + 4)
            continue;
        texts << qMakePair(QPointer<QQuickItem>(item), item->property("effectiveHorizontalAlignment").toInt());
    }
    return texts;
}

int mirroredAlignment(int alignment)
{
    if (alignment == Qt::AlignLeft)
        return Qt::AlignRight;
    if (alignment == Qt::AlignRight)
        return Qt::AlignLeft;
    return alignment;
}

// The real main window, and each scene of the table it holds a document for.
class MirroredLayout : public ::testing::Test {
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
    }

    QList<int> scenesWithDocuments() const
    {
        QList<int> ids;
        for (int id : scenetable::sceneIds()) {
            const QString address = scenetable::documentOf(id, scene->getRegionType() == 0);
            if (address.startsWith(QLatin1String("qrc:")) && QFile::exists(address.mid(3)))
                ids << id;
        }
        return ids;
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    SceneController* scene = nullptr;
};

} // namespace

TEST_F(MirroredLayout, NoSceneShowsItsTextsOrNumbersFlipped)
{
    scene->setCurrentLanguage(QStringLiteral("ar_ME"));
    scene->setLayoutMirroringEnabled(true);
    qmltest::settle(window);

    int checked = 0;
    int steps = 0;
    for (int id : scenesWithDocuments()) {
        const QString address = scenetable::documentOf(id, scene->getRegionType() == 0);
        scene->sendCurrentViewMode(id);
        qmltest::settle(window);
        const QStringList faults = faultsOf(window);
        EXPECT_TRUE(faults.isEmpty()) << "scene " << id << " (" << qPrintable(address) << "):\n"
                                      << qPrintable(faults.join(QLatin1Char('\n')));
        QList<QQuickItem*> items;
        collect(window->contentItem(), items);
        for (QQuickItem* item : items)
            steps += shown(item) && item->inherits("QQuickImage")
                && item->property("source").toUrl().toString().contains(QLatin1String("progress_step"));
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // The check saw progress steps at all (the pages of the update show them).
    EXPECT_GT(steps, 0);
    scene->setLayoutMirroringEnabled(false);
    scene->setCurrentLanguage(QStringLiteral("en_US"));
}

TEST_F(MirroredLayout, EveryTextWithRoomIsAlignedToTheOtherSide)
{
    // With the tour's sample data, as in Korea: the pages show what a
    // session fills in (the settings page its auto-login rows).
    UpdateSceneController* update = UpdateSceneController::getInstance();
    const std::string region = screentour::storedRegion(*scene);
    screentour::stage(*scene, *update, screentour::Setting::Korea);
    qmltest::settle(window);
    int compared = 0;
    for (int id : scenesWithDocuments()) {
        const QString address = scenetable::documentOf(id, scene->getRegionType() == 0);
        scene->setLayoutMirroringEnabled(false);
        update->setValueScene(id);
        scene->sendCurrentViewMode(id);
        qmltest::settle(window);
        const auto before = alignedTexts(window);
        scene->setLayoutMirroringEnabled(true);
        qmltest::settle(window);
        QStringList faults;
        for (const auto& text : before) {
            if (!text.first || !shown(text.first))
                continue;
            const int now = text.first->property("effectiveHorizontalAlignment").toInt();
            if (now != mirroredAlignment(text.second))
                faults << QStringLiteral("\"%1\" (%2) aligned %3, left to right %4")
                              .arg(text.first->property("text").toString().left(40), placeOf(text.first))
                              .arg(now)
                              .arg(text.second);
            ++compared;
        }
        EXPECT_TRUE(faults.isEmpty()) << "scene " << id << " (" << qPrintable(address) << "):\n"
                                      << qPrintable(faults.join(QLatin1Char('\n')));
    }
    EXPECT_GT(compared, 0);
    scene->setLayoutMirroringEnabled(false);
    screentour::storeRegion(*scene, region);
}

namespace {

// The rows that keep their order in every language: the pair of buttons
// of scene 41 and of scene 58.
bool inARowThatKeepsItsOrder(const QString& document, const QQuickItem* item)
{
    if (!document.endsWith(QLatin1String("/NotificationAuthenticatedVehicle.qml"))
        && !document.endsWith(QLatin1String("/VehicleRemovableStorageMediaSelection.qml")))
        return false;
    for (const QQuickItem* i = item->parentItem(); i; i = i->parentItem()) {
        if (i->objectName() == QLatin1String("bottom_row"))
            return true;
    }
    return false;
}

} // namespace

// The buttons of a scene, by name, and the middle of each in the window,
// but for those of a row that keeps its order.
QMap<QString, qreal> buttonMiddles(QQuickWindow* window, const QString& document)
{
    QMap<QString, qreal> middles;
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    for (QQuickItem* item : items) {
        if (!shown(item) || !item->objectName().startsWith(QLatin1String("button")) || item->width() <= 0
            || inARowThatKeepsItsOrder(document, item))
            continue;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        middles.insert(placeOf(item), rect.center().x());
    }
    return middles;
}

// Mirrored, a scene's buttons stand where the left-to-right ones would in
// a mirror: a row centred with a padding on its start side keeps it on
// that side, and never pushes its buttons against the other edge.
TEST_F(MirroredLayout, EveryButtonStandsWhereItsMirrorImageWould)
{
    int compared = 0;
    for (int id : scenesWithDocuments()) {
        const QString address = scenetable::documentOf(id, scene->getRegionType() == 0);
        // The hidden menu is laid out the same in every language.
        if (address.endsWith(QLatin1String("/HiddenMenu.qml")))
            continue;
        scene->setLayoutMirroringEnabled(false);
        scene->sendCurrentViewMode(id);
        qmltest::settle(window);
        const QMap<QString, qreal> before = buttonMiddles(window, address);
        scene->setLayoutMirroringEnabled(true);
        qmltest::settle(window);
        const QMap<QString, qreal> after = buttonMiddles(window, address);
        QStringList faults;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key()))
                continue;
            const qreal mirrored = window->width() - it.value();
            // Exactly there, to half a pixel (a middle may fall between
            // pixels).
            if (qAbs(after.value(it.key()) - mirrored) > 0.5)
                faults << QStringLiteral("%1 at %2, its mirror image at %3")
                              .arg(it.key())
                              .arg(after.value(it.key()))
                              .arg(mirrored);
            ++compared;
        }
        EXPECT_TRUE(faults.isEmpty()) << "scene " << id << " (" << qPrintable(address) << "):\n"
                                      << qPrintable(faults.join(QLatin1Char('\n')));
    }
    EXPECT_GT(compared, 0);
    scene->setLayoutMirroringEnabled(false);
}

namespace {

bool isAncestorOf(const QQuickItem* ancestor, const QQuickItem* item)
{
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (i == ancestor)
            return true;
    }
    return false;
}

// What is drawn on top: the page, popup or settings page on top of the
// page stack, and what lies outside the stack (the top bar, the footer);
// each shown item with a size, and its box in the window.
QList<QPair<QPointer<QQuickItem>, QRectF>> shownBoxes(QQuickWindow* window)
{
    QQuickItem* stack = window->findChild<QQuickItem*>(QStringLiteral("stackView"));
    QQuickItem* top = stack ? qobject_cast<QQuickItem*>(stack->property("currentItem").value<QObject*>()) : nullptr;
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    QList<QPair<QPointer<QQuickItem>, QRectF>> boxes;
    for (QQuickItem* item : items) {
        if (!shown(item) || item->width() <= 0 || item->height() <= 0)
            continue;
        if (stack && isAncestorOf(stack, item) && !(top && isAncestorOf(top, item)))
            continue;
        boxes << qMakePair(QPointer<QQuickItem>(item), item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
    }
    return boxes;
}

// A text item that shows a text.
bool writes(const QQuickItem* item)
{
    return item->inherits("QQuickText") && !item->property("text").toString().isEmpty();
}

// Where a text's lines are drawn inside its box: the room its paddings
// leave, and where its alignment puts the widest line in that room.
QRectF inkBox(const QQuickItem* text)
{
    const qreal left = text->property("leftPadding").toReal();
    const qreal right = text->property("rightPadding").toReal();
    const qreal content = text->property("contentWidth").toReal();
    const qreal room = text->width() - left - right;
    qreal x = left;
    const int alignment = text->property("effectiveHorizontalAlignment").toInt();
    if (alignment == Qt::AlignRight)
        x = left + room - content;
    else if (alignment == Qt::AlignHCenter)
        x = left + (room - content) / 2;
    return text->mapRectToScene(QRectF(x, 0, content, text->height()));
}

// Where the Parts keep a layout as it is left to right: the pages laid
// out the same in every language, and rows that keep their order.
bool keepsItsLayout(const QString& document, const QQuickItem* item)
{
    // A text field lays out its inside itself: its text starts at the side
    // its alignment names.
    for (const QQuickItem* i = item->parentItem(); i; i = i->parentItem()) {
        if (i->inherits("QQuickTextInput"))
            return true;
    }
    if (document.endsWith(QLatin1String("/HiddenMenu.qml")) || document.endsWith(QLatin1String("/SettingsTermsAndConditionsKor.qml")))
        return true;
    return inARowThatKeepsItsOrder(document, item);
}

} // namespace

// Mirrored, every scene of the tour is the mirror image of its
// left-to-right form: each item shown in both stands where its mirror image
// about the window's middle would, its size unchanged (to a pixel), and
// each text draws its lines there too, apart from what is kept as it is.
TEST_F(MirroredLayout, EverySceneIsTheMirrorImageOfItsLeftToRightForm)
{
    UpdateSceneController* update = UpdateSceneController::getInstance();
    const std::string region = screentour::storedRegion(*scene);
    screentour::stage(*scene, *update, screentour::Setting::Korea);
    qmltest::settle(window);
    int compared = 0;
    for (int id = Screenshot::nextScene(-1); id >= 0; id = Screenshot::nextScene(id)) {
        const QString document = scenetable::documentOf(id, scene->getRegionType() == 0);
        scene->setLayoutMirroringEnabled(false);
        update->setValueScene(id);
        scene->sendCurrentViewMode(id);
        if (id == sceneid::scene_UPDATE_DOWNLOAD || id == sceneid::scene_UPDATE_PAUSE)
            screentour::publishDownload(*update, id == sceneid::scene_UPDATE_PAUSE);
        qmltest::settle(window);
        const auto before = shownBoxes(window);
        QList<QPair<QPointer<QQuickItem>, QRectF>> linesBefore;
        for (const auto& box : before) {
            if (box.first && writes(box.first))
                linesBefore << qMakePair(box.first, inkBox(box.first));
        }
        scene->setLayoutMirroringEnabled(true);
        qmltest::settle(window);
        QMap<QQuickItem*, QRectF> after;
        for (const auto& box : shownBoxes(window))
            after.insert(box.first, box.second);
        QStringList faults;
        for (const auto& box : before) {
            QQuickItem* item = box.first;
            // The items of a row that keeps its order (a row centred in the
            // window) stand where they stood left to right.
            const bool keepsItsOrder = item && inARowThatKeepsItsOrder(document, item);
            if (!item || !after.contains(item) || (!keepsItsOrder && keepsItsLayout(document, item)))
                continue;
            const QRectF was = box.second;
            const QRectF now = after.value(item);
            const QRectF expected = keepsItsOrder
                ? was : QRectF(window->width() - was.right(), was.top(), was.width(), was.height());
            ++compared;
            if (qAbs(now.left() - expected.left()) <= 1 && qAbs(now.top() - expected.top()) <= 1
                && qAbs(now.width() - expected.width()) <= 1 && qAbs(now.height() - expected.height()) <= 1)
                continue;
            const QString text = item->property("text").toString().left(30);
            faults << QStringLiteral("%1%2 at %3,%4 %5x%6, its %7 at %8,%9 %10x%11")
                          .arg(placeOf(item), text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text))
                          .arg(now.left()).arg(now.top()).arg(now.width()).arg(now.height())
                          .arg(keepsItsOrder ? QStringLiteral("place") : QStringLiteral("mirror image"))
                          .arg(expected.left()).arg(expected.top()).arg(expected.width()).arg(expected.height());
        }
        // Each text draws its lines at their mirror places too: a padding
        // or an alignment kept to one side draws them off it.
        QStringList lineFaults;
        for (const auto& text : linesBefore) {
            QQuickItem* item = text.first;
            if (!item || !after.contains(item) || keepsItsLayout(document, item))
                continue;
            const QRectF lines = text.second;
            const QRectF linesNow = inkBox(item);
            const qreal linesMirrored = window->width() - lines.right();
            if (qAbs(linesNow.left() - linesMirrored) <= 1 && qAbs(linesNow.width() - lines.width()) <= 1)
                continue;
            lineFaults << QStringLiteral("%1 \"%2\" drawn from %3 to %4, its mirror image from %5 to %6")
                              .arg(placeOf(item), item->property("text").toString().left(30))
                              .arg(linesNow.left()).arg(linesNow.right())
                              .arg(linesMirrored).arg(linesMirrored + lines.width());
        }
        faults << lineFaults;
        EXPECT_TRUE(faults.isEmpty()) << "scene " << id << " (" << qPrintable(document) << "): " << faults.size()
                                      << " items\n" << qPrintable(faults.mid(0, 12).join(QLatin1Char('\n')));
    }
    EXPECT_GT(compared, 1000);
    scene->setLayoutMirroringEnabled(false);
    screentour::storeRegion(*scene, region);
}
