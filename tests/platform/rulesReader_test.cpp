// The rules display's reader of a part's routing rules: rows in order,
// the first rule's text, and clear refusals of what is no rules document.
#include "ui/suRulesLayoutArray.h"
#include "ui/xmlRulesDisplayCmd.h"

#include <gtest/gtest.h>
#include <string>

TEST(rulesReader, RowsInOrderWithTheFirstRulesText) {
    suRulesLayoutArray_c rows;
    CString text;
    std::string why;
    // The XML comment and the blank between the two choices must add neither a row nor a choice.
    ASSERT_EQ(xmlRulesDisplayCmd_c::readRules("<routingRules><!-- sizes --><rule text='Size@CPoint1'>"
                                              "<choice>2</choice> <choice> 3 </choice></rule>"
                                              "<rule text='Class'/></routingRules>",
                                              &rows, &text, &why),
              1)
        << why;
    // The second rule's "Class" must not replace the text taken from the first.
    EXPECT_EQ(text, CString(L"Size@CPoint1"));
    ASSERT_EQ(rows.GetSize(), 2);
    ASSERT_EQ(rows.GetAt(0)->choices.size(), 2u);
    // Blanks inside a choice are kept, so " 3 " comes back untrimmed.
    EXPECT_EQ(rows.GetAt(0)->choices[1], CString(L" 3 "));
    // A rule with no choices still gets its row, with an empty list.
    EXPECT_TRUE(rows.GetAt(1)->choices.empty());
}

TEST(rulesReader, WhatIsNoRulesDocumentIsRefusedWithItsReason) {
    std::string many = "<routingRules>";
    // 65 rules, each valid alone, pass the limit of 64 by one, so only the count can cause the
    // refusal.
    for (int i = 0; i < 65; ++i) many += "<rule text='r'/>";
    many += "</routingRules>";
    // A missing text attribute and an empty one share a reason, and a well-formed root with no
    // rules is refused too.
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "not an XML document"},
        {"<routingRules><rule text='a'>", "not an XML document"},
        {"<rules><rule text='a'/></rules>", "the root element is not routingRules"},
        {"<routingRules/>", "no rule"},
        {"<routingRules><rule><choice>1</choice></rule></routingRules>", "a rule without its text"},
        {"<routingRules><rule text=''/></routingRules>", "a rule without its text"},
        {"<routingRules><row text='a'/></routingRules>", "unknown element row"},
        {"<routingRules><rule text='a'><value>1</value></rule></routingRules>", "unknown element value in a rule"},
        {many, "more than 64 rules"},
    };
    for (const auto& c : cases) {
        suRulesLayoutArray_c rows;
        // Both outputs are filled beforehand to show that a refusal empties the rows but leaves
        // the caller's text as it was.
        rows.add({CString(L"kept?")});
        CString text(L"before");
        std::string why;
        EXPECT_EQ(xmlRulesDisplayCmd_c::readRules(c.bytes, &rows, &text, &why), 0) << c.reason;
        EXPECT_EQ(why, c.reason);
        EXPECT_EQ(rows.GetSize(), 0) << c.reason;
        EXPECT_EQ(text, CString(L"before")) << c.reason;
    }
}
