#include "scene/DefLanguages.h"
#include "scene/GuiThread.h"

#include <QCoreApplication>
#include <QHash>

namespace {

const QHash<QString, int>& indexById()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> table;
        for (int i = 0; i < DefLanguagesTexts::count(); ++i)
            table.insert(QLatin1String(DefLanguagesTexts::id(i)), i);
        return table;
    }();
    return index;
}

} // namespace

// The translation context is "DefLanguages" with the id as source text; an
// id the loaded translation lacks (or no translation at all) shows English.
QString DefLanguagesTexts::text(int index)
{
    const char* id = DefLanguagesTexts::id(index);
    const QString translated = QCoreApplication::translate("DefLanguages", id);
    if (translated.isEmpty() || translated == QLatin1String(id))
        return QString::fromUtf8(english(index));
    return translated;
}

DefLanguages* DefLanguages::getInstance()
{
    static DefLanguages* const instance = onGuiThread(new DefLanguages());
    return instance;
}

DefLanguages::DefLanguages(QObject* parent)
    : DefLanguagesTexts(parent)
{
}

QString DefLanguages::textOf(const char* id)
{
    return textOf(QLatin1String(id));
}

QString DefLanguages::textOf(const QString& id)
{
    const auto found = indexById().constFind(id);
    return found == indexById().constEnd() ? QString() : text(found.value());
}
