/*
 * Writes assemblies to text and reads them back, to check what they keep per configuration and per
 * component. Each test compares the model it reads with what was set before writing, then spoils
 * one value in the same text and expects the reader to refuse it with a reason naming the key.
 * docData_s carries its model as a raw pointer, so a test wraps each model it makes or reads in a
 * unique_ptr at once.
 */
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "support/hostFixture.h"

#include <memory>

// A component left out of the bill of materials stays left out, per
// configuration, when the assembly is saved and read again.
TEST_F(hostFixture, ExcludeFromBOMIsSavedPerConfiguration) {
    docData_s data;
    data.type = 2;
    data.model = new moModel_c(moModel_c::kindAssembly);
    std::unique_ptr<moModel_c> own(data.model);
    moConfigurationMgr_c* mgr = data.model->configurationMgr();
    mgr->addConfiguration(CString(L"Default"));
    mgr->addConfiguration(CString(L"Long"));
    mgr->setExcludeFromBOM(1, CString(L"Splice-1"), 1);
    mgr->setExcludeFromBOM(1, CString(L"Clip-1"), 0);
    const std::string bytes = documentBytes(data, L"C:\\plant\\a.qmlasm");
    EXPECT_NE(bytes.find("\"excludedFromBOM\""), std::string::npos);

    docData_s back;
    std::string why;
    ASSERT_TRUE(readDocument(bytes, L"C:\\plant\\a.qmlasm", &back, &why)) << why;
    std::unique_ptr<moModel_c> read(back.model);
    moConfigurationMgr_c* r = back.model->configurationMgr();
    // Marked as Splice-1 and asked for as splice-1: case does not matter here. The saved text
    // holds the name in lower case, which the search further down relies on.
    EXPECT_EQ(r->isExcludedFromBOM(1, CString(L"splice-1")), 1);
    EXPECT_EQ(r->isExcludedFromBOM(1, CString(L"Clip-1")), 0);
    // The mark was set for configuration 1 (Long) alone, so the same component is not excluded in
    // configuration 0 (Default).
    EXPECT_EQ(r->isExcludedFromBOM(0, CString(L"Splice-1")), 0);

    // A bad list is refused with a reason.
    std::string bad = bytes;
    const size_t at = bad.find("\"splice-1\"");
    ASSERT_NE(at, std::string::npos);
    // The name with its quotes is 10 characters long. A number in its place leaves the text well
    // formed, so the refusal is about the entry's type.
    bad.replace(at, 10, "7");
    docData_s refused;
    EXPECT_FALSE(readDocument(bad, L"C:\\plant\\a.qmlasm", &refused, &why));
    EXPECT_NE(why.find("excludedFromBOM"), std::string::npos);
}

// A component shows the configuration of its part it was given, also after
// the assembly is saved and read again; a bad name is refused with a reason.
TEST_F(hostFixture, AComponentsConfigurationIsSavedWithTheAssembly) {
    writeFile(L"C:\\plant\\two sizes.qmlprt",
              R"({"type":"part","configurations":[{"name":"Small"},{"name":"Large"}],"activeConfiguration":"Small"})");
    writeFile(L"C:\\plant\\a.qmlasm", R"({"type":"assembly","components":[{"name":"S-1","file":"two sizes.qmlprt"},)"
                                      R"({"name":"S-2","file":"two sizes.qmlprt"}]})");
    docData_s data;
    std::string why;
    ASSERT_TRUE(loadDocumentFile(L"C:\\plant\\a.qmlasm", &data, &why, 0)) << why;
    std::unique_ptr<moModel_c> own(data.model);
    moComponent_c* s1 = data.model->getComponents().at(0);
    // S-1 alone is switched; S-2 uses the same file and must stay on Small, the file's active
    // configuration.
    s1->setReferencedConfiguration(L"Large");
    EXPECT_EQ(s1->getModel(0)->configurationMgr()->getActiveName(), CString(L"Large"));
    const std::string bytes = documentBytes(data, L"C:\\plant\\a.qmlasm");

    docData_s back;
    ASSERT_TRUE(readDocument(bytes, L"C:\\plant\\a.qmlasm", &back, &why)) << why;
    std::unique_ptr<moModel_c> read(back.model);
    ASSERT_EQ(back.model->getComponents().size(), 2u);
    EXPECT_EQ(back.model->getComponents()[0]->getModel(0)->configurationMgr()->getActiveName(), CString(L"Large"));
    EXPECT_EQ(back.model->getComponents()[1]->getModel(0)->configurationMgr()->getActiveName(), CString(L"Small"))
        << "each component keeps its own";

    std::string bad = bytes;
    const size_t at = bad.find("\"Large\"");
    ASSERT_NE(at, std::string::npos);
    // The 7 characters are Large with its quotes, again swapped for a bare number so that the text
    // still parses.
    bad.replace(at, 7, "7");
    docData_s refused;
    EXPECT_FALSE(readDocument(bad, L"C:\\plant\\a.qmlasm", &refused, &why));
    EXPECT_NE(why.find("configuration"), std::string::npos);
}
