#pragma once
// Loads the deployment values of the repository's configInfo.xml, so the
// tests encrypt with the keys the program ships with.
#include "foundation/Deployment.h"
#include "testsupport/TestFiles.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

namespace cryptotest {

inline void loadRepositoryDeployment()
{
    tinyxml2::XMLDocument doc;
    const std::string path = testsupport::sourceDir() + "/configInfo.xml";
    ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("ConfigInfo");
    ASSERT_NE(root, nullptr);
    const tinyxml2::XMLElement* values = root->FirstChildElement("Deployment");
    ASSERT_NE(values, nullptr);
    for (auto* e = values->FirstChildElement(); e; e = e->NextSiblingElement())
        deployment::setValue(e->Name(), e->GetText() ? e->GetText() : "");
}

} // namespace cryptotest
