#pragma once
// The text ids of Vantrel's screens (context property "idString"): one
// read-only QString property per id, each the id's text in the installed
// translation, or the id itself where the translation has none. The ids
// come from selfupdater/texts.tsv (VantrelTexts is generated from it).
// Installing another translation and emitting languageChanged makes every
// text binding read its text again.
#include "VantrelTexts.h"

namespace vantrel {

class DefLanguages : public VantrelTexts {
    Q_OBJECT
public:
    // Created on first use; never destroyed.
    static DefLanguages* getInstance();

private:
    DefLanguages() = default;
};

} // namespace vantrel
