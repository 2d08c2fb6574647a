// The project file: what a person reads and edits in one file, and what refuses to load.
#include "platform/macro/project.h"

#include "platform/runtime/error.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

namespace macro {
namespace {

TEST(MacroProject, ModulesKeepTheirCodeAndTheLineTheyStartOn) {
    // Module One's code keeps the blank line that comes before the next header.
    const Project project = Project::parse("-- Project: Base\n-- Module: One\nx = 1\n\n-- Module: Two\nfunction f() end\n");
    EXPECT_EQ(project.name(), "Base");
    ASSERT_EQ(project.modules().size(), 2u);
    EXPECT_EQ(project.modules()[0].code, "x = 1\n\n");
    EXPECT_EQ(project.modules()[0].firstLine, 3);
    EXPECT_EQ(project.modules()[1].firstLine, 6);
    // The lookup ignores case: "two" finds "Two". It returns a pointer into modules() rather than
    // a copy.
    EXPECT_EQ(project.find("two"), &project.modules()[1]);
    // Writing a parsed project and parsing it again must give the same text.
    EXPECT_EQ(Project::parse(project.text()).text(), project.text());
}

TEST(MacroProject, AnAddedModuleStartsWhereTheWrittenFileWillHaveIt) {
    Project project("Base");
    EXPECT_FALSE(project.dirty());
    // This code has no final newline. The next check shows that Two's firstLine still matches
    // where a parse of the written file places it.
    project.add("One", "a = 1\nb = 2");
    const Module& two = project.add("Two", "c = 3\n");
    EXPECT_TRUE(project.dirty());
    EXPECT_EQ(Project::parse(project.text()).find("Two")->firstLine, two.firstLine);
    // Names are compared without case, so "ONE" collides with "One". A name containing a blank is
    // refused as a bad call, not as a duplicate.
    EXPECT_EQ(testkit::errorOf([&] { project.add("ONE", ""); }), runtime::err::DuplicateKey);
    EXPECT_EQ(testkit::errorOf([&] { project.add("two words", ""); }), runtime::err::InvalidCall);
}

TEST(MacroProject, TextThatIsNotAProjectFileIsRefusedNamingTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "line 0: a project file starts with \"-- Project: NAME\""},
        {"x = 1\n", "line 1: a project file starts with \"-- Project: NAME\""},
        {"-- Project: P\nx = 1\n", "line 2: code before the first \"-- Module: NAME\" line"},
        {"-- Project: P\n-- Module: A\n-- Module: a\n", "line 3: module a appears twice"},
        {"-- Project: P\n-- Module: 1A\n", "line 2: \"1A\" is not a module name"},
    };
    for (const auto& c : cases) {
        try {
            Project::parse(c.text);
            ADD_FAILURE() << c.text;
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), runtime::err::InvalidFileFormat) << c.text;
            EXPECT_EQ(e.description(), c.message);
        }
    }
}

}  // namespace
}  // namespace macro
