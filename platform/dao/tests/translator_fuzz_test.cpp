// Generated conditions: whatever the translator emits means what the statement said. Signs next
// to signs, blanks, line breaks and comment marks inside literals, NOT and parentheses nested: a
// select finds exactly the rows the condition holds for, a delete removes exactly those, and the
// text handed to SQLite has no comment outside a literal.
#include "platform/dao/dao.h"
#include "platform/dao/detail/sql_tokenizer.h"
#include "platform/dao/detail/sql_translator.h"
#include "platform/dao/tests/temp_folder.h"
#include "platform/runtime/jet_errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using dao::testing::errorOf;
using dao::testing::TempFolder;
namespace err = runtime::err;

struct Row {
    std::string name;
    long n;
};

const std::vector<Row> rows = {{"a", 0}, {"b", 1}, {"c", 2}, {"d", -1}, {"e", 3}, {"f", -2}};

using Names = std::set<std::string>;

// A generated piece of the dialect and what it means for a row.
struct Number {
    std::string text;
    std::function<long(const Row&)> value;
};
struct Condition {
    std::string text;
    std::function<bool(const Row&)> holds;
};

class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    Condition condition(int depth) {
        switch (depth <= 0 ? pick(2) : pick(6)) {
            case 0: return comparison(depth);
            case 1: return nameTest();
            case 2: {
                Condition inner = condition(depth - 1);
                return {"not" + blank() + inner.text, [f = inner.holds](const Row& r) { return !f(r); }};
            }
            case 3: {
                Condition a = condition(depth - 1), b = condition(depth - 1);
                return {"(" + a.text + blank() + "and" + blank() + b.text + ")",
                        [f = a.holds, g = b.holds](const Row& r) { return f(r) && g(r); }};
            }
            case 4: {
                Condition a = condition(depth - 1), b = condition(depth - 1);
                return {"(" + a.text + blank() + "or" + blank() + b.text + ")",
                        [f = a.holds, g = b.holds](const Row& r) { return f(r) || g(r); }};
            }
            default: {
                Condition inner = condition(depth - 1);
                return {"(" + gap() + inner.text + gap() + ")", inner.holds};
            }
        }
    }

private:
    std::size_t pick(std::size_t n) { return random_() % n; }
    std::string blank() { return std::vector<std::string>{" ", "\n", "\t", " \r\n "}[pick(4)]; }
    // Between symbols nothing is needed: "N--1" is N minus minus one.
    std::string gap() { return pick(2) ? std::string() : blank(); }

    Number number(int depth) {
        switch (depth <= 0 ? pick(2) : pick(6)) {
            case 0: return {"N", [](const Row& r) { return r.n; }};
            case 1: {
                const long k = static_cast<long>(pick(4));
                return {std::to_string(k), [k](const Row&) { return k; }};
            }
            case 2: {
                Number inner = number(depth - 1);
                return {"-" + gap() + inner.text, [f = inner.value](const Row& r) { return -f(r); }};
            }
            case 3: {
                Number inner = number(depth - 1);
                return {"(" + gap() + inner.text + gap() + ")", inner.value};
            }
            case 4: {
                Number a = number(depth - 1), b = number(depth - 1);
                return {"(" + a.text + gap() + "-" + gap() + b.text + ")",
                        [f = a.value, g = b.value](const Row& r) { return f(r) - g(r); }};
            }
            default: {
                Number a = number(depth - 1), b = number(depth - 1);
                return {"(" + a.text + gap() + "+" + gap() + b.text + ")",
                        [f = a.value, g = b.value](const Row& r) { return f(r) + g(r); }};
            }
        }
    }

    Condition comparison(int depth) {
        Number a = number(depth), b = number(depth);
        switch (pick(3)) {
            case 0:
                return {a.text + gap() + "=" + gap() + b.text,
                        [f = a.value, g = b.value](const Row& r) { return f(r) == g(r); }};
            case 1:
                return {a.text + gap() + "<>" + gap() + b.text,
                        [f = a.value, g = b.value](const Row& r) { return f(r) != g(r); }};
            default:
                return {a.text + gap() + "<" + gap() + b.text,
                        [f = a.value, g = b.value](const Row& r) { return f(r) < g(r); }};
        }
    }

    // Name = 'literal': a row's name in any case and with trailing blanks, or text that holds
    // SQLite's comment marks, quotes and line breaks and equals no name.
    Condition nameTest() {
        static const std::vector<std::string> others = {
            "x\n1=1)) --", "--", "/* b */", "*/ or 1=1 /*", "''; delete from QMFUZZ; --", "a\r\nb", "c -- d",
            "-", "e'' or ''1''=''1"};
        std::string literal;
        std::string equals;
        if (pick(2)) {
            equals = rows[pick(rows.size())].name;
            literal = pick(2) ? equals : std::string(1, static_cast<char>(equals[0] - 'a' + 'A')) + "  ";
        } else {
            literal = others[pick(others.size())];
        }
        return {"Name" + gap() + "=" + gap() + "'" + literal + "'", [equals](const Row& r) { return r.name == equals; }};
    }

    std::mt19937 random_;
};

// SQLite's text outside its literals and names: no comment may start there, and the parentheses
// nest properly.
bool isPlainOutsideLiterals(const std::string& sql) {
    int depth = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            i = sql.find(close, i + 1);
            if (i == std::string::npos) return false;
            continue;  // a doubled quote is two literals in a row here, which is the same text
        }
        const std::string pair = sql.substr(i, 2);
        if (pair == "--" || pair == "/*") return false;
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
    }
    return depth == 0;
}

class Schema : public dao::detail::SchemaSource {
public:
    Schema() {
        table_.name = "QMFUZZ";
        table_.columns = {dao::detail::columnFromDeclaredType("Name", "TEXT(255)"),
                          dao::detail::columnFromDeclaredType("N", "INTEGER")};
        table_.index();
    }
    const dao::detail::TableInfo* table(std::string_view name) override {
        return name == "QMFUZZ" || name == "qmfuzz" ? &table_ : nullptr;
    }

private:
    dao::detail::TableInfo table_;
};

class TranslatorFuzzTest : public ::testing::Test {
protected:
    TempFolder folder;
    dao::DatabasePtr db;

    void SetUp() override {
        db = dao::CreateDatabase(folder / "fuzz.mdb", ";pwd =Secret7");
        db->Execute("CREATE TABLE QMFUZZ (Name TEXT(255), N INTEGER)");
        for (const Row& r : rows)
            db->Execute("insert into QMFUZZ values ('" + r.name + "', " + std::to_string(r.n) + ")");
    }

    Names select(const std::string& condition) {
        Names found;
        for (auto rs = db->CreateSnapshot("select Name from QMFUZZ where " + condition); !rs->Eof(); rs->MoveNext())
            found.insert(rs->Fields()[0].Value().asString());
        return found;
    }

    // The rows a delete removes, put back afterwards by rolling its transaction back.
    Names deleted(const std::string& condition) {
        struct Undo {};
        Names gone;
        try {
            db->RunIndivisibly([&] {
                const Names before = select("1 = 1");
                db->Execute("delete from QMFUZZ where " + condition);
                const Names after = select("1 = 1");
                for (const auto& name : before)
                    if (!after.count(name)) gone.insert(name);
                throw Undo{};
            });
        } catch (const Undo&) {
        }
        return gone;
    }
};

TEST_F(TranslatorFuzzTest, GeneratedConditionsTouchExactlyTheRowsTheyHoldFor) {
    Generator generate(20261213);
    Schema schema;
    for (int i = 0; i < 300; ++i) {
        const Condition c = generate.condition(3);
        Names expected;
        for (const Row& r : rows)
            if (c.holds(r)) expected.insert(r.name);
        const std::string statement = "delete from QMFUZZ where " + c.text;
        EXPECT_TRUE(isPlainOutsideLiterals(dao::detail::translate(statement, schema).sql)) << statement;
        EXPECT_EQ(select(c.text), expected) << c.text;
        EXPECT_EQ(deleted(c.text), expected) << c.text;
    }
}

// A select's shape lifts the literals the parser reads, at the places of the parser's tokens: a
// parameter named after a place the parser does not know would be left unbound.
TEST(SelectShapes, LiftTheLiteralsOfTheParsersTokens) {
    using dao::detail::TokenType;
    using Literals = std::vector<std::pair<std::size_t, std::string>>;
    const auto tokensOf = [](const std::string& sql, TokenType type) {
        Literals literals;
        const auto tokens = dao::detail::tokenize(sql).tokens;
        for (std::size_t place = 0; place < tokens.size(); ++place)
            if (tokens[place].type == type) literals.emplace_back(place, tokens[place].text);
        return literals;
    };
    std::vector<std::string> statements = {
        "SeLeCt * from QMFUZZ where Name = 'it''s' and N = 1.5e3",
        "select [a'b] from QMFUZZ where Name = \"say \"\"hi\"\"\" and N in (1, .5, 2E-1)",
        "select N from QMFUZZ where #1/2/2001# < 37000 and Name <> ''",
        "select N from QMFUZZ\twhere\r\nName='x'",
    };
    Generator generate(20261214);
    for (int i = 0; i < 300; ++i) statements.push_back("select Name from QMFUZZ where " + generate.condition(3).text);
    for (const auto& statement : statements) {
        const auto shape = dao::detail::shapeOf(statement);
        const Literals texts = tokensOf(statement, TokenType::String), numbers = tokensOf(statement, TokenType::Number);
        if (texts.empty() && numbers.empty()) {
            EXPECT_FALSE(shape) << statement;  // nothing to lift
            continue;
        }
        ASSERT_TRUE(shape) << statement;
        EXPECT_EQ(shape->texts, texts) << statement;
        EXPECT_EQ(shape->numbers, numbers) << statement;
    }
    // No shape for what is no select, nor for a text the tokens cannot be cut from.
    for (const char* other : {"delete from QMFUZZ where Name = 'a'", "select N from QMFUZZ where Name = 'a", "select N from QMFUZZ",
                              "select N from QMFUZZ where N = 1 and Name = 'a' ?", "", "'select' 1"})
        EXPECT_FALSE(dao::detail::shapeOf(other)) << other;
}

struct NestingCase {
    const char* open;
    const char* innermost;
    const char* close;
    const char* tail;
    std::size_t levels;
    int error;  // 0: runs and finds the row "b"
};

std::ostream& operator<<(std::ostream& out, const NestingCase& c) {
    return out << c.levels << " x " << c.open << c.innermost << c.close << c.tail;
}

class NestingTest : public TranslatorFuzzTest, public ::testing::WithParamInterface<NestingCase> {};

// SQLite itself refuses statements nested a few dozen levels deep, so the depths that run are
// modest; beyond, whichever refuses first, the refusal is the engine's "too complex".
TEST_P(NestingTest, DeepStatementsRunOrAreRefusedAsTooComplex) {
    const NestingCase& c = GetParam();
    std::string condition;
    for (std::size_t i = 0; i < c.levels; ++i) condition += c.open;
    condition += c.innermost;
    for (std::size_t i = 0; i < c.levels; ++i) condition += c.close;
    condition += c.tail;
    if (c.error == 0)
        EXPECT_EQ(select(condition), Names{"b"});
    else
        EXPECT_EQ(errorOf([&] { select(condition); }), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, NestingTest,
    ::testing::Values(NestingCase{"(", "N = 1", ")", "", 20, 0}, NestingCase{"not ", "N <> 1", "", "", 21, 0},
                      NestingCase{"-", "N = 1", "", "", 20, 0}, NestingCase{"- ", "-N = -1", "", "", 20, 0},
                      NestingCase{"UCase(", "Name", ")", " = 'B'", 20, 0},
                      NestingCase{"(", "N = 1", ")", "", 150, err::QueryTooComplex},
                      NestingCase{"not ", "N = 1", "", "", 150, err::QueryTooComplex},
                      NestingCase{"(", "N = 1", ")", "", 1000, err::QueryTooComplex},
                      NestingCase{"(", "N = 1", ")", "", 100000, err::QueryTooComplex},
                      NestingCase{"UCase(", "Name", ")", " = 'B'", 900, err::QueryTooComplex},
                      NestingCase{"not ", "N = 1", "", "", 23500, err::QueryTooComplex},
                      NestingCase{"-", "N = 1", "", "", 100000, err::QueryTooComplex},
                      NestingCase{"N in (select N from QMFUZZ where ", "N = 1", ")", "", 1000,
                                  err::QueryTooComplex}));

}  // namespace
