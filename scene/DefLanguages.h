#pragma once
// The text ids of the user interface (context property "idString"): one
// read-only QString property per id (LID_<area>_<screen>_<item>), each the
// id's text in the current language. The ids and their English texts come
// from translations/texts.tsv (DefLanguagesTexts is generated from it).
// When a language's translation is loaded, languageChanged makes every
// text binding read its text again.
#include "DefLanguagesTexts.h"

class DefLanguages : public DefLanguagesTexts {
    Q_OBJECT
public:
    // Created on the heap on first use (safe under concurrent first calls);
    // never destroyed.
    static DefLanguages* getInstance();

    explicit DefLanguages(QObject* parent = nullptr);

    // The text of an id in the current language; "" for an unknown id.
    static QString textOf(const char* id);
    static QString textOf(const QString& id);
};
