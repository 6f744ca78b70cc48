/*
 * Paints the pictures of a user interface, such as buttons, icons, wordmarks and illustrations,
 * into an image the caller supplies. A list of words says what to draw: drawPicture picks a
 * painting function by the first word and passes the remaining ones on as "a", where position
 * gives the meaning. Words are read with value(), so a missing one arrives as an empty string and
 * takes the same path as an unknown one. An empty result means success and other text names the
 * error, which is returned before anything is painted. The functions share one QPainter, and pen,
 * brush and font stay set from one step to the next, so the order of the calls matters.
 */
#include "Drawing.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

#include <functional>
#include <map>

namespace {

// The brand colours of the font and colour table; "o" is the program's own
// grey, used where no brand applies.
struct BrandLook {
    // Besides filling a button, this colour is the ink of the wordmark, the emblem picture, the
    // lit step and the number disc, so a change shows in all of them.
    QColor normal;
    QColor focus;
    QColor press;
    QString word;
};

// Returns a pointer into a table that lives as long as the program, so callers must not delete it.
// Null means the key is not in the table; callers report that as an error, except drawButton,
// which goes on to its other style names.
const BrandLook* brandLook(const QString& initial)
{
    // Built on the first call and const from then on, so the addresses handed out stay valid.
    static const std::map<QString, BrandLook> looks = {
        {QStringLiteral("x"), {QColor("#A36B4F"), QColor("#91593D"), QColor("#6E4330"), QStringLiteral("LUSTREM")}},
        {QStringLiteral("z"), {QColor("#05141F"), QColor("#A50A1D"), QColor("#3A4C5A"), QStringLiteral("ZOL")}},
        {QStringLiteral("v"), {QColor("#002C5F"), QColor("#001E41"), QColor("#1D5A99"), QStringLiteral("PRAVENU")}},
        {QStringLiteral("o"), {QColor("#4B535D"), QColor("#4B454E"), QColor("#2F353B"), QStringLiteral("ORVANDO")}},
    };
    const auto it = looks.find(initial);
    return it == looks.end() ? nullptr : &it->second;
}

// Used by drawButton and drawTile. drawToggle writes the same value out for its disabled mark, so
// a change here does not reach it.
const QColor kDisabled("#C9CDD2");
const QColor kText("#5E6C7D");
const QColor kTopText("#B4B9BE");

// "hover" passes here for every caller, yet only drawToggle has a look of its own for it. A brand
// or grey button paints it like "normal", while a light button and a tile change only their
// border.
bool knownState(const QString& s)
{
    return s == QLatin1String("normal") || s == QLatin1String("press") || s == QLatin1String("focus")
        || s == QLatin1String("disable") || s == QLatin1String("hover");
}

// Takes the first family of application font 0, the first one registered with QFontDatabase, so
// the fonts have to be loaded before any text is drawn. QFont needs a pixel size above zero, hence
// the floor: 0.3 rounds to 0 and becomes 1.
QFont uiFont(qreal pixels, bool bold)
{
    QFont font(QFontDatabase::applicationFontFamilies(0).value(0));
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setBold(bold);
    return font;
}

// An invalid border colour means no outline. The caller's pen and brush are replaced and not
// restored.
void roundedField(QPainter& p, const QRectF& r, const QColor& fill, const QColor& border, qreal radius)
{
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(fill);
    // The half-pixel inset centres the one-pixel outline on whole pixels, so it stays sharp and
    // inside the rectangle: a field from 0 to 100 gets its line at 0.5 and 99.5. Without it half
    // the line would fall outside the image.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A button background: a plain field per state. Press adds an inner line,
// focus a lighter top edge, so the four states stay apart at a glance.
QString drawButton(QPainter& p, const QSize& size, const QStringList& a)
{
    const QString style = a.value(0);
    const QString state = a.value(1);
    if (!knownState(state))
        return QStringLiteral("unknown state");
    const QRectF r(0, 0, size.width(), size.height());
    // A sixth of the height, capped at 4: a button 18 high gets a radius of 3, one of 24 or more
    // gets 4.
    const qreal radius = qMin(4.0, size.height() / 6.0);
    QColor fill;
    QColor border;
    // Brand keys are looked up first, the plain style names only when that fails. Brand and grey
    // buttons leave the border invalid and so have no outline.
    if (const BrandLook* look = brandLook(style)) {
        fill = state == QLatin1String("press") ? look->press
             : state == QLatin1String("focus") ? look->focus
             : state == QLatin1String("disable") ? kDisabled
                                                 : look->normal;
    } else if (style == QLatin1String("grey")) {
        fill = state == QLatin1String("press") ? QColor("#3E454D")
             : state == QLatin1String("focus") ? QColor("#6F7780")
             : state == QLatin1String("disable") ? QColor("#D5D8DC")
                                                 : QColor("#8E959D");
    } else if (style == QLatin1String("light") || style == QLatin1String("guest")) {
        // "guest" differs from "light" in one thing only, the darker border of the normal state.
        const bool guest = style == QLatin1String("guest");
        fill = state == QLatin1String("press") ? QColor("#DDE1E5")
             : state == QLatin1String("focus") ? QColor("#F1F3F5")
             : state == QLatin1String("disable") ? QColor("#F7F7F8")
                                                 : QColor("#FFFFFF");
        border = state == QLatin1String("disable") ? QColor("#E5E7EA")
               : state == QLatin1String("normal") ? QColor(guest ? "#8E959D" : "#C9CDD2")
                                                  : QColor("#5E6C7D");
    } else {
        return QStringLiteral("unknown button style");
    }
    roundedField(p, r, fill, border, radius);
    if (state == QLatin1String("press")) {
        // Translucent black darkens whatever fill lies below, so one colour serves all styles. It
        // has to come after the field, which would otherwise cover it.
        p.setPen(QPen(QColor(0, 0, 0, 70), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), radius, radius);
    } else if (state == QLatin1String("focus")) {
        p.setPen(QPen(QColor(255, 255, 255, 110), 2));
        // The line starts and ends one pixel past the corner radius, so it does not cross the
        // rounding: at width 100 and radius 4 it runs from 5 to 95.
        p.drawLine(QPointF(radius + 1, 2), QPointF(size.width() - radius - 1, 2));
    }
    return QString();
}

// Draws inside a centred square as wide as the shorter side of the box. A brand without a branch
// of its own gets the last shape, the circle with a bar, and no error, so callers check the key
// with brandLook first. Save and restore leave the caller's pen and brush as they were.
void drawEmblem(QPainter& p, const QString& brand, const QRectF& box, const QColor& color)
{
    p.save();
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    // The stroke grows with the emblem but stays visible when small: size 60 gives 6 pixels, size
    // 10 gives 1.5 where a tenth would be 1.
    QPen pen(color, qMax(1.5, s / 10));
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (brand == QLatin1String("x")) {
        QPolygonF diamond({c + QPointF(0, -s * 0.42), c + QPointF(s * 0.42, 0), c + QPointF(0, s * 0.42),
                           c + QPointF(-s * 0.42, 0)});
        p.drawPolygon(diamond);
        // The diamond above is only an outline because the brush was off; the brush is set now so
        // that the centre dot is solid.
        p.setBrush(color);
        p.drawEllipse(c, s * 0.1, s * 0.1);
    } else if (brand == QLatin1String("z")) {
        p.drawEllipse(c, s * 0.46, s * 0.3);
        p.drawLine(c + QPointF(-s * 0.18, -s * 0.12), c + QPointF(s * 0.18, s * 0.12));
    } else if (brand == QLatin1String("v")) {
        p.drawPolyline(QPolygonF({c + QPointF(-s * 0.4, -s * 0.3), c + QPointF(0, s * 0.35),
                                  c + QPointF(s * 0.4, -s * 0.3)}));
    } else {
        p.drawEllipse(c, s * 0.4, s * 0.4);
        p.drawLine(c + QPointF(0, -s * 0.4), c + QPointF(0, s * 0.4));
    }
    p.restore();
}

// One ink colour serves the emblem, the word and the heavy frame, so they change together. Focus
// keeps the normal ink and stands out by its fill and frame.
QString drawTile(QPainter& p, const QSize& size, const QStringList& a)
{
    const BrandLook* look = brandLook(a.value(0));
    const QString state = a.value(1);
    if (!look || !knownState(state))
        return QStringLiteral("unknown brand or state");
    const bool disabled = state == QLatin1String("disable");
    const QColor ink = disabled ? kDisabled : state == QLatin1String("press") ? look->press : look->normal;
    const QColor fill = state == QLatin1String("focus") ? QColor("#F4F1EE")
                      : state == QLatin1String("press") ? QColor("#E6E8EB")
                                                        : QColor("#FFFFFF");
    // Normal and disabled tiles get a grey hairline, the others one in the ink colour. For "hover"
    // that hairline is the whole difference from "normal"; for focus and press the thick frame
    // below covers it.
    roundedField(p, QRectF(0, 0, size.width(), size.height()), fill,
                 state == QLatin1String("normal") || disabled ? QColor("#D5D8DC") : ink, 6);
    if (state == QLatin1String("focus") || state == QLatin1String("press")) {
        p.setPen(QPen(ink, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 6, 6);
    }
    const qreal h = size.height();
    // All measures come from the height. At height 100 the emblem lies between 30 and 90, the word
    // starts at 115 and its room ends 15 before the right edge. The word is not scaled down, so
    // the tile must be wide enough for it.
    drawEmblem(p, a.value(0), QRectF(h * 0.3, h * 0.2, h * 0.6, h * 0.6), ink);
    p.setPen(ink);
    p.setFont(uiFont(h * 0.3, true));
    p.drawText(QRectF(h * 1.15, 0, size.width() - h * 1.3, h), Qt::AlignLeft | Qt::AlignVCenter, look->word);
    return QString();
}

// Glyphs in a unit box (0..1), stroked.
QPainterPath glyph(const QString& name, bool* filled)
{
    // An unknown name leaves the path empty, which drawIcon reports as an error. The flag tells
    // drawIcon to fill the shape instead of stroking it; only "dot" and "star" set it. Coordinates
    // grow to the right and downwards.
    QPainterPath g;
    *filled = false;
    if (name == QLatin1String("close") || name == QLatin1String("bigclose")) {
        g.moveTo(0.22, 0.22); g.lineTo(0.78, 0.78);
        g.moveTo(0.78, 0.22); g.lineTo(0.22, 0.78);
    } else if (name == QLatin1String("back")) {
        g.moveTo(0.62, 0.18); g.lineTo(0.3, 0.5); g.lineTo(0.62, 0.82);
    } else if (name == QLatin1String("mini")) {
        g.moveTo(0.2, 0.62); g.lineTo(0.8, 0.62);
    } else if (name == QLatin1String("more")) {
        g.moveTo(0.5, 0.22); g.lineTo(0.5, 0.78);
        g.moveTo(0.22, 0.5); g.lineTo(0.78, 0.5);
    } else if (name == QLatin1String("arrow")) {
        g.moveTo(0.2, 0.1); g.lineTo(0.8, 0.5); g.lineTo(0.2, 0.9);
    } else if (name == QLatin1String("down")) {
        g.moveTo(0.1, 0.2); g.lineTo(0.5, 0.8); g.lineTo(0.9, 0.2);
    } else if (name == QLatin1String("dot")) {
        g.addEllipse(QRectF(0, 0, 1, 1));
        *filled = true;
    } else if (name == QLatin1String("setting")) {
        // Eight teeth, 45 degrees apart, each running from 0.28 to 0.44 from the centre, so they
        // start just outside the ring of radius 0.26.
        for (int i = 0; i < 8; ++i) {
            const qreal t = i * M_PI / 4;
            g.moveTo(0.5 + 0.28 * qCos(t), 0.5 + 0.28 * qSin(t));
            g.lineTo(0.5 + 0.44 * qCos(t), 0.5 + 0.44 * qSin(t));
        }
        g.addEllipse(QPointF(0.5, 0.5), 0.26, 0.26);
        g.addEllipse(QPointF(0.5, 0.5), 0.1, 0.1);
    } else if (name == QLatin1String("user") || name == QLatin1String("userchange")) {
        g.addEllipse(QPointF(0.5, 0.32), 0.17, 0.17);
        g.moveTo(0.18, 0.9);
        // The shoulders. With both control points at 0.55 the curve peaks at about 0.64, which
        // leaves a gap below the head, whose lower edge is at 0.49.
        g.cubicTo(0.2, 0.55, 0.8, 0.55, 0.82, 0.9);
        if (name == QLatin1String("userchange")) {
            g.moveTo(0.78, 0.12); g.lineTo(0.95, 0.22); g.lineTo(0.78, 0.32);
        }
    } else if (name == QLatin1String("region")) {
        g.addEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
        // The same height as the outer circle but narrower, which reads as the meridian of a
        // globe.
        g.addEllipse(QPointF(0.5, 0.5), 0.18, 0.42);
        g.moveTo(0.08, 0.5); g.lineTo(0.92, 0.5);
    } else if (name == QLatin1String("documents")) {
        g.addRect(QRectF(0.18, 0.08, 0.6, 0.8));
        g.moveTo(0.3, 0.3); g.lineTo(0.66, 0.3);
        g.moveTo(0.3, 0.48); g.lineTo(0.66, 0.48);
        g.moveTo(0.3, 0.66); g.lineTo(0.56, 0.66);
    } else if (name == QLatin1String("folder")) {
        g.moveTo(0.06, 0.2); g.lineTo(0.4, 0.2); g.lineTo(0.5, 0.32); g.lineTo(0.94, 0.32);
        // Closing the path draws the left side, from the lower left corner back up to the start.
        g.lineTo(0.94, 0.88); g.lineTo(0.06, 0.88); g.closeSubpath();
    } else if (name == QLatin1String("star")) {
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between the outer radius 0.46 and the inner
        // 0.2. The start at minus 90 degrees puts the first point at the top, at 0.5, 0.06. The
        // star reaches higher above its centre than below it, so a centre at 0.52 brings it nearer
        // the middle of the box.
        for (int i = 0; i < 10; ++i) {
            const qreal t = -M_PI / 2 + i * M_PI / 5;
            const qreal r = i % 2 ? 0.2 : 0.46;
            star << QPointF(0.5 + r * qCos(t), 0.52 + r * qSin(t));
        }
        g.addPolygon(star);
        // addPolygon does not join the last corner to the first; this does.
        g.closeSubpath();
        *filled = true;
    } else if (name == QLatin1String("keyboard")) {
        g.addRoundedRect(QRectF(0.05, 0.1, 0.9, 0.8), 0.1, 0.1);
        g.moveTo(0.25, 0.7); g.lineTo(0.75, 0.7);
        for (int i = 0; i < 4; ++i) {
            // Each key is a stroke only 0.02 long; the round pen caps set in drawIcon turn it into
            // a dot. The keys start at 0.22, 0.41, 0.60 and 0.79.
            g.moveTo(0.22 + i * 0.19, 0.38); g.lineTo(0.24 + i * 0.19, 0.38);
        }
    }
    return g;
}

// A glyph on a transparent ground. Top-bar states: light grey, white over a
// round backdrop under the pointer, white over a dark backdrop when pressed,
// faint when disabled; "light" and "dark" are single tones.
QString drawIcon(QPainter& p, const QSize& size, const QStringList& a)
{
    const QString name = a.value(0);
    const QString tone = a.value(1);
    const QRectF box(0, 0, size.width(), size.height());
    const qreal s = qMin(box.width(), box.height());
    QColor ink;
    // Stays invalid except for "focus" and "press". Its validity decides later whether a disc is
    // drawn and whether the glyph shrinks to fit on it.
    QColor backdrop;
    if (tone == QLatin1String("light"))
        ink = kTopText;
    else if (tone == QLatin1String("dark"))
        ink = kText;
    else if (tone == QLatin1String("ink"))  // on the notice bar's grey
        ink = QColor("#2F353B");
    else if (tone == QLatin1String("normal"))
        ink = QColor("#A6ACB4");
    else if (tone == QLatin1String("focus"))
        ink = Qt::white, backdrop = QColor("#6A727C");
    else if (tone == QLatin1String("press"))
        ink = Qt::white, backdrop = QColor("#2F353B");
    else if (tone == QLatin1String("disable"))
        ink = QColor(166, 172, 180, 90);
    else
        return QStringLiteral("unknown tone");
    if (name == QLatin1String("question")) {
        // "question" and "help" are made from a letter of the interface font, so they return
        // before the glyph lookup, which does not know them. Here the ink fills the disc and the
        // backdrop is not used.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // Half a pixel less than the full radius keeps the smoothed edge inside the image.
        p.drawEllipse(box.center(), s / 2 - 0.5, s / 2 - 0.5);
        p.setPen(Qt::white);
        p.setFont(uiFont(s * 0.7, true));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        return QString();
    }
    if (name == QLatin1String("help")) {
        p.setPen(QPen(ink, qMax(1.5, s / 13)));
        // Without a backdrop the circle has to stay hollow. That relies on the brush of a fresh
        // painter, which fills nothing, so no brush may be set before this point.
        if (backdrop.isValid()) {
            p.setBrush(backdrop);
        }
        p.drawEllipse(box.center(), s * 0.42, s * 0.42);
        p.setFont(uiFont(s * 0.55, true));
        // The pen chosen for the circle also colours the letter.
        p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        return QString();
    }
    bool filled = false;
    const QPainterPath path = glyph(name, &filled);
    // Checked before the backdrop is painted, so an unknown name leaves the image untouched.
    if (path.isEmpty())
        return QStringLiteral("unknown glyph");
    if (backdrop.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(backdrop);
        p.drawEllipse(box.center(), s / 2, s / 2);
    }
    // Glyphs keep their aspect inside the box, centred.
    const qreal inset = backdrop.isValid() ? s * 0.12 : 0;
    // On a disc the glyph gives up 12 percent on each side: a size of 50 leaves 38.
    const qreal gs = s - 2 * inset;
    QTransform t;
    // The scale added below applies to the points first and this shift after it. In an image of 60
    // by 40 without backdrop the glyph is 40 wide and runs from 10 to 50.
    t.translate(box.center().x() - gs / 2, box.center().y() - gs / 2);
    // These four shapes are stretched over the whole of an image that is not square. The reset
    // drops the centring as well, which would otherwise push the stretched shape out of the image.
    if (box.width() != box.height() && (name == QLatin1String("arrow") || name == QLatin1String("down")
                                        || name == QLatin1String("folder") || name == QLatin1String("keyboard"))) {
        t.reset();
        t.scale(box.width(), box.height());
    } else {
        t.scale(gs, gs);
    }
    // The path is transformed rather than the painter, so the pen width below stays in pixels and
    // is even in both directions when the shape is stretched.
    const QPainterPath mapped = t.map(path);
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
    } else {
        // "bigclose" has the same lines as "close" with a thinner stroke for its size: at 44
        // pixels about 3.1 instead of 4.
        QPen pen(ink, qMax(1.2, s / (name == QLatin1String("bigclose") ? 14.0 : 11.0)));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    }
    p.drawPath(mapped);
    return QString();
}

// Draws both the check box and the radio button; the flag only chooses the shapes. "normal",
// "press" and "focus" look the same here.
QString drawToggle(QPainter& p, const QSize& size, const QStringList& a, bool radio)
{
    const bool on = a.value(0) == QLatin1String("on");
    const QString state = a.value(1);
    // The first word must be exactly "on" or "off", so a misspelt one is an error and does not
    // pass as off.
    if (!knownState(state) || (!on && a.value(0) != QLatin1String("off")))
        return QStringLiteral("unknown toggle");
    const bool disabled = state == QLatin1String("disable");
    const bool hover = state == QLatin1String("hover");
    const QColor mark = disabled ? QColor("#C9CDD2") : hover ? QColor("#4B535D") : QColor("#5E6C7D");
    const QColor frame = disabled ? QColor("#E1E4E7") : hover ? QColor("#4B535D") : QColor("#A6ACB4");
    // One pixel of margin holds the outer half of the frame, whose pen is at most 2 wide.
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    p.setPen(QPen(frame, hover ? 2 : 1.2));
    p.setBrush(disabled ? QColor("#F4F5F6") : QColor("#FFFFFF"));
    if (radio)
        p.drawEllipse(r);
    else
        p.drawRoundedRect(r, 3, 3);
    if (!on)
        return QString();
    if (radio) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        // The radius is 0.26 of the frame's width, so the dot fills about half of it: in an image
        // of 22 the frame is 20 and the dot 10.4 across.
        p.drawEllipse(r.center(), r.width() * 0.26, r.height() * 0.26);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        // Fills the box with the mark colour over the white ground; the outer half of the frame
        // drawn before remains visible around it. The white tick has to follow, or it would be
        // covered.
        p.drawRoundedRect(r, 3, 3);
        QPen pen(Qt::white, 2.2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // In an image of 22 the tick runs from 5.4, 11 down to 9.4, 15.8 and up to 17, 6.2.
        p.drawPolyline(QPolygonF({QPointF(r.left() + r.width() * 0.22, r.center().y()),
                                  QPointF(r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.26),
                                  QPointF(r.right() - r.width() * 0.2, r.top() + r.height() * 0.26)}));
    }
    return QString();
}

// The style is not checked: any word that starts with "top" gives white ink, anything else the
// brand colour.
QString drawWordmark(QPainter& p, const QSize& size, const QStringList& a)
{
    const BrandLook* look = brandLook(a.value(0));
    const QString style = a.value(1);
    // Mirrored moves the whole block to the right edge. The emblem still stands to the left of the
    // word.
    const bool mirrored = a.value(2) == QLatin1String("mirrored");
    if (!look)
        return QStringLiteral("unknown brand");
    const qreal h = size.height();
    const bool onTopBar = style.startsWith(QLatin1String("top"));
    const QColor ink = onTopBar ? QColor("#FFFFFF") : look->normal;
    const qreal em = onTopBar ? h * 0.8 : h * 0.8;
    QString text = look->word;
    if (style == QLatin1String("toptype"))
        text = look->word + QStringLiteral("  |  ORVANDO");
    QFont font = uiFont(h * 0.5, true);
    // The spacing has to be set, and the font given to the painter, before the text is measured;
    // otherwise the width below would come out too small.
    font.setLetterSpacing(QFont::AbsoluteSpacing, h * 0.06);
    p.setFont(font);
    const qreal textWidth = p.fontMetrics().horizontalAdvance(text);
    // Emblem, gap and text together. At height 50 with a text of 120 this is 40 + 15 + 120 = 175.
    const qreal blockWidth = em + h * 0.3 + textWidth;
    qreal left = 0;
    // "login" centres the block and takes precedence over mirrored: a block of 175 in a width of
    // 300 starts at 62.5.
    if (style == QLatin1String("login"))
        left = (size.width() - blockWidth) / 2;
    else if (mirrored)
        left = size.width() - blockWidth;
    drawEmblem(p, a.value(0), QRectF(left, (h - em) / 2, em, em), ink);
    p.setPen(ink);
    // Two spare pixels give the last letter some room beyond its measured width.
    p.drawText(QRectF(left + em + h * 0.3, 0, textWidth + 2, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    return QString();
}

// The first word is the lit step counted from 0, while the numbers drawn run from 1 to 4: "2"
// lights the step labelled 3.
QString drawSteps(QPainter& p, const QSize& size, const QStringList& a)
{
    bool ok = false;
    const int lit = a.value(0).toInt(&ok);
    const BrandLook* look = brandLook(a.value(1));
    if (!ok || lit < 0 || lit > 3 || !look)
        return QStringLiteral("unknown step or brand");
    // Mirrored, the steps run from the right and the chevrons point left;
    // the numbers stay upright (only the shapes are laid out mirrored).
    const bool mirrored = a.value(2) == QLatin1String("mirrored");
    const qreal width = size.width();
    // Every x of the shapes goes through here. At width 400, position 100 becomes 300 when
    // mirrored.
    const auto along = [mirrored, width](qreal x) { return mirrored ? width - x : x; };
    const qreal w = width / 4.0;
    // The lowest four pixels are kept for the bar under the lit step.
    const qreal h = size.height() - 4;
    const qreal tip = h * 0.35;
    // Each point reaches into the notch of the next step with two pixels between them. At width
    // 400 and h 40 a column is 100 and the tip 14: the first step ends at 98 with its point at
    // 112, and the second starts at 100 with its notch at 114.
    for (int i = 0; i < 4; ++i) {
        const qreal x = i * w;
        QPolygonF chevron;
        chevron << QPointF(along(x), 0) << QPointF(along(x + w - 2), 0)
                << QPointF(along(x + w - 2 + (i < 3 ? tip : 0)), h / 2) << QPointF(along(x + w - 2), h)
                << QPointF(along(x), h);
        // The first step has no notch and the last no point, so the row begins and ends with a
        // straight edge.
        if (i > 0)
            chevron << QPointF(along(x + tip), h / 2);
        p.setPen(Qt::NoPen);
        // The lit step has the brand colour, steps already passed a mid grey, those to come a
        // paler one.
        p.setBrush(i == lit ? look->normal : i < lit ? QColor("#D5D8DC") : QColor("#EEF0F2"));
        p.drawPolygon(chevron);
        p.setPen(i == lit ? Qt::white : QColor("#8E949B"));
        p.setFont(uiFont(h * 0.46, true));
        // The number's box leaves out the notch, which lies at the left of a column, or at the
        // right when mirrored. For the second step at width 400 and tip 14 the box is 114 to 200,
        // mirrored 200 to 286.
        const qreal left = mirrored ? width - x - w : x + tip;
        p.drawText(QRectF(left, 0, w - tip, h), Qt::AlignCenter, QString::number(i + 1));
    }
    const qreal barLeft = lit * w;
    // For step 2 at width 400 the bar runs from 200 to 298, mirrored from 102 to 200. It has the
    // chevron's width without the point.
    p.fillRect(QRectF(mirrored ? width - barLeft - (w - 2) : barLeft, size.height() - 4, w - 2, 4), look->normal);
    return QString();
}

// The kind sets colour and mark. "done" has no mark, as it is drawn as a scene of its own and
// returns early; the others share one layout.
QString drawIllustration(QPainter& p, const QSize& size, const QStringList& a)
{
    const QString kind = a.value(0);
    const QRectF box(0, 0, size.width(), size.height());
    const qreal s = qMin(box.width(), box.height());
    QColor color;
    QString mark;
    if (kind == QLatin1String("question"))
        color = QColor("#5E6C7D"), mark = QStringLiteral("?");
    else if (kind == QLatin1String("alert"))
        color = QColor("#D98E04"), mark = QStringLiteral("!");
    else if (kind == QLatin1String("error"))
        color = QColor("#C8102E"), mark = QStringLiteral("\u00d7");
    else if (kind == QLatin1String("info"))
        color = QColor("#2F6FB0"), mark = QStringLiteral("i");
    else if (kind == QLatin1String("done"))
        color = QColor("#2E8B57");
    else
        return QStringLiteral("unknown illustration");
    if (kind == QLatin1String("done")) {
        // The package's way ends: from the computer along a dotted track
        // into the filled circle of the finish. It has a direction and no
        // character, so a right-to-left page shows it mirrored.
        const qreal r = s * 0.42;
        // The scene is laid out from both ends, and the dots fill what lies between. At 300 by 100
        // the circle has radius 42 and centre 254, and the computer ends at 71.2.
        const QPointF end(box.right() - r - 4, box.center().y());
        const QRectF computer(4, box.center().y() - r * 0.7, r * 1.6, r * 1.2);
        p.setPen(QPen(QColor("#A6ACB4"), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(computer, 4, 4);
        p.drawLine(QPointF(computer.center().x() - r * 0.4, computer.bottom() + r * 0.35),
                   QPointF(computer.center().x() + r * 0.4, computer.bottom() + r * 0.35));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#A6ACB4"));
        const qreal from = computer.right() + 12;
        const qreal to = end.x() - r - 12;
        // Dots every 12 pixels, in the same example from 83.2 to 191.2, ten in all. If the image
        // is too narrow the start lies beyond the end and no dot is drawn.
        for (qreal x = from; x <= to; x += 12)
            p.drawEllipse(QPointF(x, end.y()), 2.5, 2.5);
        p.setBrush(color);
        // Three discs, each over the one before, make the ring with a solid centre, so their order
        // counts.
        p.drawEllipse(end, r, r);
        p.setBrush(Qt::white);
        p.drawEllipse(end, r * 0.42, r * 0.42);
        p.setBrush(color);
        p.drawEllipse(end, r * 0.22, r * 0.22);
        return QString();
    }
    // A "faint" mark is the quieter one of a notice (an alert, an error, an
    // information): drawn like the others, in lighter colours. The notice
    // places it in the room its texts and buttons leave.
    const bool faint = a.value(1) == QLatin1String("faint");
    const QPointF c(box.center().x(), box.center().y() - s * 0.02);
    const qreal r = s * 0.34;
    // Applies to every later call on this painter and is not reset, since the picture ends with
    // this function.
    if (faint)
        p.setOpacity(0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(color.lighter(185));
    // The pale halo reaches 1.22 times r, about 0.41 of the shorter side, so it fits in the image
    // even with the centre moved up slightly.
    p.drawEllipse(c, r * 1.22, r * 1.22);
    p.setBrush(color);
    if (kind == QLatin1String("alert")) {
        p.drawPolygon(QPolygonF({c + QPointF(0, -r * 1.0), c + QPointF(r * 1.05, r * 0.8),
                                 c + QPointF(-r * 1.05, r * 0.8)}));
    } else {
        p.drawEllipse(c, r, r);
    }
    p.setPen(Qt::white);
    p.setFont(uiFont(r * 1.1, true));
    // The letter of an alert sits a fifth of r lower, in the wider part of the triangle: 6.8
    // pixels at r 34.
    p.drawText(QRectF(c.x() - r, c.y() - r * (kind == QLatin1String("alert") ? 0.8 : 1.0), 2 * r, 2 * r),
               Qt::AlignCenter, mark);
    return QString();
}

// The size word is checked but does not change the drawing. Heights follow the image, while the
// horizontal positions are fixed pixels up to 675, so the image has to be at least that wide.
QString drawSdCard(QPainter& p, const QSize& size, const QStringList& a)
{
    const bool mirrored = a.value(1) == QLatin1String("mirrored");
    if (a.value(0) != QLatin1String("large") && a.value(0) != QLatin1String("small"))
        return QStringLiteral("unknown size");
    if (mirrored) {
        // Together the two calls turn x into width minus x for all that follows: at width 700 the
        // card's left edge moves from 262 to 438. No text is drawn here, so nothing becomes
        // unreadable.
        p.translate(size.width(), 0);
        p.scale(-1, 1);
    }
    const qreal h = size.height();
    // The car's head unit with its card slot and the card going in on the
    // left; on the right a light panel, where the page writes the
    // recommended file system and speed class (on the left when mirrored).
    roundedField(p, QRectF(20, h * 0.2, 190, h * 0.6), QColor("#EEF0F2"), QColor("#A6ACB4"), 10);
    roundedField(p, QRectF(40, h * 0.3, 120, h * 0.4), QColor("#4B535D"), QColor(), 6);
    p.fillRect(QRectF(175, h * 0.45, 24, 8), QColor("#2F353B"));
    // Five corners instead of four: the cut from 332 to 350 at the upper right gives the card its
    // slanted corner.
    QPolygonF card({QPointF(262, h * 0.28), QPointF(332, h * 0.28), QPointF(350, h * 0.36), QPointF(350, h * 0.72),
                    QPointF(262, h * 0.72)});
    p.setPen(QPen(QColor("#2F353B"), 2));
    p.setBrush(QColor("#2F6FB0"));
    p.drawPolygon(card);
    p.setBrush(QColor("#F4D03F"));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(272 + i * 17, h * 0.31, 10, h * 0.08));
    QPen arrow(QColor("#5E6C7D"), 5);
    arrow.setCapStyle(Qt::RoundCap);
    p.setPen(arrow);
    // The arrow lies in the space between the card, which starts at 262, and the head unit, which
    // ends at 210, and points at the unit.
    p.drawLine(QPointF(250, h * 0.5), QPointF(214, h * 0.5));
    p.drawLine(QPointF(214, h * 0.5), QPointF(228, h * 0.43));
    p.drawLine(QPointF(214, h * 0.5), QPointF(228, h * 0.57));
    roundedField(p, QRectF(385, h * 0.28, 290, h * 0.52), QColor("#FFFFFF"), QColor("#D5D9DE"), 8);
    p.setPen(QPen(QColor("#E3E6EA"), 1));
    // Halfway down the panel, which spans 0.28 to 0.80 of the height, so it makes two equal
    // fields.
    p.drawLine(QPointF(400, h * 0.54), QPointF(660, h * 0.54));
    return QString();
}

QString drawPanel(QPainter& p, const QSize& size)
{
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath outline;
    outline.addRoundedRect(r, 10, 10);
    // The clip rounds the corners of the plain rectangles filled next. It is lifted before the
    // outline is drawn, or the outer half of that line would be cut away.
    p.setClipPath(outline);
    p.fillRect(r, Qt::white);
    p.fillRect(QRectF(0, 0, size.width(), 50), QColor("#E6E8EB"));
    p.setClipping(false);
    p.setPen(QPen(QColor("#A6ACB4"), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    return QString();
}

// The steps of the version search, one panel each: the head unit's menu
// with its settings tile picked, the information page with its software
// row picked, and the version line found there. With two panels the
// second is the information page with the version line picked on it.
namespace versionsteps {

// The pick colour marks what the user should choose. The other two tones are for everything else,
// so the picked item stands out in each panel.
const QColor kPick("#2F6FB0");
const QColor kInk("#A6ACB4");
const QColor kPale("#E1E4E7");

// A grid of three by two with the same gap around and between the tiles. At width 200 the gap is
// 12 and a tile (200 - 48) / 3, about 50.7 wide.
void menu(QPainter& p, const QRectF& r)
{
    const qreal gap = r.width() * 0.06;
    const qreal tw = (r.width() - gap * 4) / 3;
    const qreal th = (r.height() - gap * 3) / 2;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF tile(r.left() + gap + col * (tw + gap), r.top() + gap + row * (th + gap), tw, th);
            // The last tile, at the lower right, is the one picked.
            const bool picked = row == 1 && col == 2;
            roundedField(p, tile, picked ? kPick.lighter(185) : QColor("#F3F4F6"), picked ? kPick : kPale, 4);
            // A glyph per tile: the picked one a gear (a ring with teeth).
            const QPointF c = tile.center();
            const qreal g = qMin(tw, th) * 0.22;
            p.setPen(QPen(picked ? kPick : kInk, 2));
            p.setBrush(Qt::NoBrush);
            if (picked) {
                p.drawEllipse(c, g, g);
                for (int t = 0; t < 8; ++t) {
                    const qreal angle = t * M_PI / 4;
                    p.drawLine(c + QPointF(std::cos(angle), std::sin(angle)) * g,
                               c + QPointF(std::cos(angle), std::sin(angle)) * g * 1.45);
                }
            } else {
                p.drawRoundedRect(QRectF(c.x() - g, c.y() - g * 0.7, g * 2, g * 1.4), 2, 2);
            }
        }
    }
}

// "picked" counts from 0; a value outside 0 to 3 marks no row. The version line is drawn only in
// the picked row.
void rows(QPainter& p, const QRectF& r, int picked, bool versionLine)
{
    // A title bar, then rows of a label and a value.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.2), QColor("#EEF0F2"));
    p.fillRect(QRectF(r.left() + 8, r.top() + r.height() * 0.07, r.width() * 0.35, r.height() * 0.06), kInk);
    const int count = 4;
    const qreal top = r.top() + r.height() * 0.26;
    // The rows share what the title bar leaves, less four pixels at the bottom. Each is then drawn
    // four pixels shorter than its share, which makes the gap to the next.
    const qreal rh = (r.bottom() - top - 4) / count;
    for (int i = 0; i < count; ++i) {
        const QRectF row(r.left() + 6, top + i * rh, r.width() - 12, rh - 4);
        const bool isPicked = i == picked;
        if (isPicked)
            roundedField(p, row, kPick.lighter(185), kPick, 3);
        const qreal line = qMax<qreal>(3, rh * 0.16);
        const qreal y = row.center().y() - line / 2;
        p.fillRect(QRectF(row.left() + 6, y, row.width() * 0.3, line), isPicked ? kPick : kInk);
        if (versionLine && isPicked) {
            // The version: a longer value in blocks, like a version string.
            qreal x = row.left() + row.width() * 0.42;
            // The blocks start at 0.42 of the row. Their widths add up to 0.48 and the four gaps
            // between them to 0.1, so the last one ends exactly at the row's right edge; a wider
            // block or gap would run out of the row.
            for (const qreal part : {0.12, 0.06, 0.1, 0.06, 0.14}) {
                p.fillRect(QRectF(x, y, row.width() * part, line), kPick);
                x += row.width() * (part + 0.025);
            }
        } else {
            p.fillRect(QRectF(row.right() - row.width() * 0.3 - 6, y, row.width() * 0.3, line), kPale);
        }
    }
}

} // namespace versionsteps

QString drawVersionCheck(QPainter& p, const QSize& size, const QStringList& a)
{
    const QString kind = a.value(0);
    if (kind != QLatin1String("plain") && kind != QLatin1String("korea") && kind != QLatin1String("mirrored"))
        return QStringLiteral("unknown kind");
    // Mirrored, the steps run from right to left; the panels themselves
    // are drawn the same way round.
    const bool mirrored = kind == QLatin1String("mirrored");
    roundedField(p, QRectF(0, 0, size.width(), size.height()), QColor("#F7F8F9"), QColor("#D5D8DC"), 8);
    // Only "korea" has the middle panel with the software row; the other kinds go from the menu
    // straight to the version line.
    const int boxes = kind == QLatin1String("korea") ? 3 : 2;
    const qreal gap = 60;
    // What remains after 20 pixels of margin on each side and the gaps. At width 700 three panels
    // are 180 wide and start at 20, 260 and 500; two are 300 wide and start at 20 and 380.
    const qreal bw = (size.width() - 40 - gap * (boxes - 1)) / boxes;
    for (int i = 0; i < boxes; ++i) {
        // "i" is the step in the order of the search, "slot" its place from the left. Contents and
        // arrows go by the step, only the position by the slot.
        const int slot = mirrored ? boxes - 1 - i : i;
        const qreal x = 20 + slot * (bw + gap);
        const QRectF panel(x, 20, bw, size.height() - 40);
        roundedField(p, panel, Qt::white, QColor("#E1E4E7"), 6);
        // Keeps the contents off the panel's border, which is already drawn.
        const QRectF inner = panel.adjusted(4, 4, -4, -4);
        if (i == 0)
            versionsteps::menu(p, inner);
        else if (boxes == 3 && i == 1)
            versionsteps::rows(p, inner, 1, false);
        else
            versionsteps::rows(p, inner, 2, true);
        // Each step but the last draws the arrow to the next one.
        if (i + 1 < boxes) {
            QPen pen(QColor("#A6ACB4"), 3);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            // The middle of the gap on the side where the next panel lies. With two panels at
            // width 700 this is 350 either way, and the arrow of 28 pixels leaves 16 free on both
            // sides.
            const qreal ax = mirrored ? x - gap / 2 : x + bw + gap / 2;
            const qreal ay = size.height() / 2;
            const qreal dir = mirrored ? -1 : 1;
            p.drawLine(QPointF(ax - 14 * dir, ay), QPointF(ax + 14 * dir, ay));
            p.drawLine(QPointF(ax + 14 * dir, ay), QPointF(ax + 4 * dir, ay - 10));
            p.drawLine(QPointF(ax + 14 * dir, ay), QPointF(ax + 4 * dir, ay + 10));
        }
    }
    return QString();
}

// Draws a single frame; the caller asks for frames 1 to 12 one by one to get a full turn.
QString drawSpinner(QPainter& p, const QSize& size, const QStringList& a)
{
    bool ok = false;
    const int frame = a.value(0).toInt(&ok);
    if (!ok || frame < 1 || frame > 12)
        return QStringLiteral("frame must be 1 to 12");
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const qreal s = qMin(size.width(), size.height());
    const qreal ring = s * 0.36;
    const qreal dot = s * 0.07;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        // The lit dot moves one place clockwise per frame; the ones behind it fade.
        const int age = (frame - 1 - i + 12) % 12;
        // The age is 0 for the lit dot and grows by one for each place behind it. Adding 12 before
        // the remainder keeps the value from going negative: frame 1 and place 11 give 1, the dot
        // just behind the lit one at place 0.
        QColor color("#5E6C7D");
        // Opacity falls by 0.12 per place: 0.64 at age 3, 0.16 at age 7. From age 8 the floor of
        // 0.15 holds, which keeps the whole ring visible and the value above zero.
        color.setAlphaF(qMax(0.15, 1.0 - age * 0.12));
        // Place 0 is at the top, and since y grows downwards a growing angle runs clockwise.
        const qreal t = -M_PI / 2 + i * M_PI / 6;
        p.setBrush(color);
        p.drawEllipse(c + QPointF(ring * qCos(t), ring * qSin(t)), dot, dot);
    }
    return QString();
}

// The first word is drawn as it stands and is not parsed, so any text that is not empty is
// accepted. Its font follows the height alone, so a longer text is not made smaller.
QString drawNumber(QPainter& p, const QSize& size, const QStringList& a)
{
    const BrandLook* look = brandLook(a.value(1));
    if (!look || a.value(0).isEmpty())
        return QStringLiteral("unknown number or brand");
    p.setPen(Qt::NoPen);
    p.setBrush(look->normal);
    p.drawEllipse(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    p.setPen(Qt::white);
    p.setFont(uiFont(size.height() * 0.6, true));
    p.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, a.value(0));
    return QString();
}

// All measures come from the width, so the image is expected to be square.
QString drawAppIcon(QPainter& p, const QSize& size)
{
    const qreal s = size.width();
    roundedField(p, QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), QColor("#4B535D"), QColor(), s * 0.18);
    // A road running into the distance under a location pin.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#B4B9BE"));
    p.drawPolygon(QPolygonF({QPointF(s * 0.2, s * 0.86), QPointF(s * 0.46, s * 0.5), QPointF(s * 0.54, s * 0.5),
                             QPointF(s * 0.8, s * 0.86)}));
    // The pin comes after the road so that its tip, at 0.56, lies over the far end of the road at
    // 0.5.
    p.setBrush(QColor("#A36B4F"));
    QPainterPath pin;
    pin.addEllipse(QPointF(s * 0.5, s * 0.3), s * 0.15, s * 0.15);
    pin.moveTo(s * 0.37, s * 0.37);
    pin.lineTo(s * 0.5, s * 0.56);
    pin.lineTo(s * 0.63, s * 0.37);
    p.drawPath(pin.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.5, s * 0.3), s * 0.06, s * 0.06);
    return QString();
}

} // namespace

// The image is not cleared first, so the caller's background shows wherever a picture paints
// nothing. It must already have its final size, as the layouts are computed from it.
QString drawPicture(QImage& image, const QStringList& kind)
{
    // A fresh painter per picture is what lets the functions leave a transform, an opacity or a
    // pen behind. It ends with this function, so the image is free for use once the call returns.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSize size = image.size();
    const QString what = kind.value(0);
    // With only one word this list is empty, and the functions then read empty strings.
    const QStringList a = kind.mid(1);
    if (what == QLatin1String("button"))
        return drawButton(p, size, a);
    if (what == QLatin1String("tile"))
        return drawTile(p, size, a);
    if (what == QLatin1String("icon"))
        return drawIcon(p, size, a);
    if (what == QLatin1String("check") || what == QLatin1String("radio"))
        return drawToggle(p, size, a, what == QLatin1String("radio"));
    if (what == QLatin1String("wordmark"))
        return drawWordmark(p, size, a);
    if (what == QLatin1String("emblem")) {
        const BrandLook* look = brandLook(a.value(0));
        if (!look)
            return QStringLiteral("unknown brand");
        const qreal h = size.height();
        // At height 100 the emblem takes 8 to 68 and the word below it 72 to 96. The brand is
        // checked before because drawEmblem accepts any key.
        drawEmblem(p, a.value(0), QRectF((size.width() - h * 0.6) / 2, h * 0.08, h * 0.6, h * 0.6), look->normal);
        p.setPen(look->normal);
        p.setFont(uiFont(h * 0.14, true));
        p.drawText(QRectF(0, h * 0.72, size.width(), h * 0.24), Qt::AlignCenter, look->word);
        return QString();
    }
    if (what == QLatin1String("steps"))
        return drawSteps(p, size, a);
    if (what == QLatin1String("number"))
        return drawNumber(p, size, a);
    if (what == QLatin1String("illustration"))
        return drawIllustration(p, size, a);
    if (what == QLatin1String("sdcard"))
        return drawSdCard(p, size, a);
    if (what == QLatin1String("panel"))
        return drawPanel(p, size);
    if (what == QLatin1String("versioncheck"))
        return drawVersionCheck(p, size, a);
    if (what == QLatin1String("spinner"))
        return drawSpinner(p, size, a);
    if (what == QLatin1String("appicon"))
        return drawAppIcon(p, size);
    if (what == QLatin1String("line")) {
        const QColor color(a.value(0));
        if (!color.isValid())
            return QStringLiteral("unknown colour");
        // A rectangle on whole pixels, so the colour covers the image to its edges without
        // smoothing.
        p.fillRect(QRect(QPoint(0, 0), size), color);
        return QString();
    }
    if (what == QLatin1String("box")) {
        const QColor fill(a.value(0));
        const QColor border(a.value(1));
        // Both colours are required here, although roundedField would take an invalid border as
        // "no outline"; a mistyped colour is thus reported and does not drop the border silently.
        if (!fill.isValid() || !border.isValid())
            return QStringLiteral("unknown colour");
        roundedField(p, QRectF(0, 0, size.width(), size.height()), fill, border, 3);
        return QString();
    }
    // Also reached with an empty list, since its first word then reads as empty.
    return QStringLiteral("unknown kind");
}
