#pragma once
// Registers Vantrel's compiled-in resources: its screens under ":/qml/",
// its pictures and fonts under ":/Resource/" and its translations under
// ":/translations/". Safe to call more than once.
void initVantrelResources();
