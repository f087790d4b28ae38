/*
 * Tests the web score output from the inside out: first the JSON reader that later checks lean on,
 * then the escaping and conversion helpers on bare strings, then the HIGH15.HTM and SCORES.JSON
 * left behind by the two bulletin writers. The file tests share a fixture holding a game, a data
 * directory and a pinned date. Their order matters: players are stored first, the bulletins are
 * written next, and only then are the results read back and compared with what was stored.
 */
#include "game/web_scores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/bulletins.h"
#include "platform/cp437.h"
#include "support/built_door.h"
#include "support/json_reader.h"
#include "web_scores_fixture.h"

namespace velmorathane {
namespace {

using testsupport::JsonValue;
using testsupport::ParseJson;

// The reader the file checks rely on refuses what is not JSON.
TEST(JsonReader, RefusesWhatIsNotJsonAndDecodesWhatIs) {
  // Beyond broken syntax, the list holds input a lenient reader might let through: a raw control
  // byte, a lone surrogate, a leading zero, a repeated key, text after the value, a byte that is
  // not UTF-8. Were these accepted, a malformed SCORES.JSON could still pass the checks below.
  for (const char* bad : {"", "{", "{\"a\":1,}", "[1,]", "{a:1}", "\"a\x01\"", "\"\\ud800\"", "\"\\x\"", "01",
                          "1.", "{} x", "{\"a\":1,\"a\":2}", "'a'", "\"\xff\"", "tru", "nul"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseJson(bad), std::runtime_error);
  }
  const JsonValue v = ParseJson(" {\"a\": [1, -2.5e3, true, null], \"b\": \"\\u00e9\\ud83d\\ude00\\n\"} ");
  EXPECT_EQ(v["a"].items.size(), 4U);
  EXPECT_EQ(v["a"].items[1].number, -2500.0);
  EXPECT_EQ(v["a"].items[3].kind, JsonValue::Kind::Null);
  // The surrogate pair d83d, de00 must join into the single code point U+1F600, hence four UTF-8
  // bytes and not two groups of three.
  EXPECT_EQ(v["b"].text, "\xc3\xa9\xf0\x9f\x98\x80\n");
}

// Input counts as raw text, never as markup already escaped: a stored "&amp;" has its ampersand
// escaped again, so the browser shows the same five characters.
TEST(WebScores, HtmlTextEscapesMarkupAndConvertsCp437) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Plain Name", "Plain Name"},
      {"<script>", "&lt;script&gt;"},
      {"Tom & \"Jerry\" O'Neil", "Tom &amp; &quot;Jerry&quot; O&#39;Neil"},
      {"&amp;", "&amp;amp;"},
      {"\x8e\x81\xe1\x9c", "\xc3\x84\xc3\xbc\xc3\x9f\xc2\xa3"},  // Ä ü ß £
      {"\x01\x7f", "\xe2\x98\xba\xe2\x8c\x82"},                  // a stray control byte shows as its glyph
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(HtmlText(c.in), c.out);
  }
}

TEST(WebScores, JsonStringEscapesAndDecodesBackToTheText) {
  // Control bytes stay control characters here, unlike in HtmlText, where they turn into glyphs.
  // The literal with \x1f is split before the b because a hex escape takes in every hex digit
  // after it.
  struct Case {
    std::string in, out, decoded;
  } cases[] = {
      {"Arthur", "\"Arthur\"", "Arthur"},
      {"say \"hi\" \\ o", "\"say \\\"hi\\\" \\\\ o\"", "say \"hi\" \\ o"},
      {"a\x01\x1f" "b", "\"a\\u0001\\u001fb\"", "a\x01\x1f" "b"},
      {"</script>&", "\"\\u003c/script\\u003e\\u0026\"", "</script>&"},
      {"M\x81\xe1ig", "\"M\xc3\xbc\xc3\x9fig\"", "M\xc3\xbc\xc3\x9fig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(JsonString(c.in), c.out);
    // The exact form above pins which escapes are used; decoding shows that they still mean the
    // original text.
    EXPECT_EQ(ParseJson(JsonString(c.in)).text, c.decoded);
  }
}

TEST(WebScores, StoredNumbersAndDates) {
  EXPECT_EQ(StoredWholeNumber("12750  "), 12750);
  EXPECT_EQ(StoredWholeNumber(" -5"), -5);
  EXPECT_EQ(StoredWholeNumber("0"), 0);
  // The sixteen-digit number would fit in 64 bits and is refused all the same, so the accepted
  // range ends below that.
  for (const char* bad : {"", "   ", "12a", "1.5", "-", "1234567890123456"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(StoredWholeNumber(bad).has_value());
  }
  EXPECT_EQ(IsoDate("12-19-2026"), "2026-12-19");
  // "1-19-2026 " is ten characters long like a valid date, so a check of length alone would let it
  // through.
  for (const char* bad : {"", "13-01-2026", "00-10-2026", "12-32-2026", "12/19/2026", "1-19-2026 ", "12-19-20x6"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(IsoDate(bad).has_value());
  }
}

class WebScoresFileTest : public ::testing::Test, public kingtest::GameFixture {
 protected:
  // The "written" field is compared exactly, and its 2027-01-02 comes from this day.
  WebScoresFileTest() { SetToday(1, 2, 2027); }
  void WriteBulletins() {
    WriteAnsiBulletin(game);
    WriteAsciiBulletin(game);
  }
};

TEST_F(WebScoresFileTest, JsonHoldsTheFifteenPlacesAndTheReignsAsStored) {
  webtest::WriteRoster(*this);
  WriteBulletins();
  const JsonValue json = ParseJson(dir.Read("SCORES.JSON"));
  EXPECT_EQ(json["version"].text, "1");
  EXPECT_EQ(json["written"].text, "2027-01-02T10:15:00");
  const std::vector<webtest::Player>& roster = webtest::Roster();
  const std::vector<JsonValue>& players = json["players"].items;
  ASSERT_EQ(players.size(), 15U);
  // WriteRoster stores the players in reverse, so agreement by index shows that they were ranked
  // and not copied in file order.
  for (std::size_t i = 0; i < players.size(); ++i) {
    SCOPED_TRACE(roster[i].name);
    const JsonValue& p = players[i];
    EXPECT_EQ(p["rank"].number, static_cast<double>(i + 1));
    EXPECT_EQ(p["name"].text, platform::Cp437ToUtf8(roster[i].name));
    EXPECT_EQ(p["level"].text, roster[i].level);
    EXPECT_EQ(p["gold"].text, roster[i].gold);
    EXPECT_EQ(p["experience"].text, roster[i].experience);
    EXPECT_EQ(p["king"].boolean, i == 0);
    // False is expected for fourteen of the places, so the kind is checked too, to show that a
    // real boolean was written.
    EXPECT_EQ(p["king"].kind, JsonValue::Kind::Bool);
    const std::string& d = roster[i].date;
    // MM-DD-YYYY is cut by position: "12-19-2026" gives "2026", "12" and "19", joined as
    // 2026-12-19.
    EXPECT_EQ(p["lastPlayed"].text, d.substr(6, 4) + "-" + d.substr(0, 2) + "-" + d.substr(3, 2));
  }
  const std::vector<JsonValue>& kings = json["kings"].items;
  ASSERT_EQ(kings.size(), 2U);
  EXPECT_EQ(kings[0]["name"].text, "Old King Cole");
  EXPECT_EQ(kings[0]["reigning"].boolean, false);
  EXPECT_EQ(kings[0]["days"].text, "12");
  EXPECT_EQ(kings[0]["crowned"].text, "2026-11-01");
  EXPECT_EQ(kings[1]["name"].text, platform::Cp437ToUtf8(roster[0].name));
  EXPECT_EQ(kings[1]["reigning"].boolean, true);
  // The open reign is stored with "C" in place of a day count, which must come out as null and not
  // as text.
  EXPECT_EQ(kings[1]["days"].kind, JsonValue::Kind::Null);
  EXPECT_EQ(kings[1]["gold"].text, "99000");
}

TEST_F(WebScoresFileTest, PageHoldsEveryNameEscapedAndNothingThatRunsOrLoads) {
  webtest::WriteRoster(*this);
  WriteBulletins();
  const std::string page = dir.Read("HIGH15.HTM");
  const std::vector<webtest::Player>& roster = webtest::Roster();
  for (std::size_t i = 0; i < 15; ++i) {
    SCOPED_TRACE(roster[i].name);
    EXPECT_NE(page.find("<td>" + HtmlText(roster[i].name) + "</td>"), std::string::npos);
  }
  EXPECT_EQ(page.find("Mordred"), std::string::npos);  // place 16
  // The King's stored level is "Lord", but his row must say "King".
  EXPECT_NE(page.find("<tr class=\"king\"><td>1.</td><td>Arthur \xc2\xa3 Co</td><td>King</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>15.</td><td>Galahad</td>"), std::string::npos);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);
  // Escaped names keep their harmless parts, such as " src=x" from the image name, so the
  // attribute patterns include the opening quote to match real attributes only.
  for (const char* banned : {"<script", "<img", "<link", "<iframe", " src=\"", " href=\"", "url(", "@import", "http:", "https:", "//"}) {
    SCOPED_TRACE(banned);
    EXPECT_EQ(page.find(banned), std::string::npos);
  }
}

TEST_F(WebScoresFileTest, EmptyPlacesAreNumberedAndTheKingsListIsOptional) {
  WritePlayers(kingtest::PlayerBytes("Lady Elaine", "120", "300", "Peasant", "N", "12-20-2026"));
  WriteBulletins();
  const std::string page = dir.Read("HIGH15.HTM");
  EXPECT_NE(page.find("<tr><td>1.</td><td>Lady Elaine</td><td>Peasant</td><td>120</td>"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>15.</td><td></td>"), std::string::npos);
  EXPECT_NE(page.find("Nobody has ever been crowned King."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("KINGSLST.DAT")));  // reading it did not create it
  const JsonValue json = ParseJson(dir.Read("SCORES.JSON"));
  // The page is padded to fifteen rows, while the JSON lists only players who exist.
  EXPECT_EQ(json["players"].items.size(), 1U);
  EXPECT_TRUE(json["kings"].items.empty());
}

TEST_F(WebScoresFileTest, NothingIsWrittenWhenNobodyIsRanked) {
  // The old text would reveal a page that was emptied or replaced, even though the only player is
  // the King, who does not count as ranked by himself.
  dir.Write("HIGH15.HTM", "old page");
  WritePlayers(kingtest::PlayerBytes("Arthur", "99000", "25000", "Lord", "Y", "12-19-2026"));
  WriteBulletins();
  EXPECT_EQ(dir.Read("HIGH15.HTM"), "old page");
  EXPECT_FALSE(std::filesystem::exists(dir.File("SCORES.JSON")));
}

TEST_F(WebScoresFileTest, CopiesGoIntoTheFolderOfEachBulletinDestination) {
  struct Case {
    const char* what;
    std::string ansi, ascii;
    std::vector<std::string> folders;  // where both web files must arrive
  };
  const std::string b = dir.File("bulls");
  const std::string w = dir.File("www");
  // The www path is given without a trailing separator, so it can be told from a file name only if
  // the folder already exists.
  std::filesystem::create_directories(b);
  std::filesystem::create_directories(w);
  const Case cases[] = {
      {"a file name and a folder", b + "/HIGH15.ANS", w, {b, w}},
      {"a folder with a separator", b + "/", "", {b}},
      {"both into one folder", b + "/ANSI.BUL", b + "/ASCII.BUL", {b}},
      {"a folder that is not there", dir.File("nowhere/HIGH15.ANS"), "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies left by the previous case would make a folder look served when this case never wrote
    // to it.
    for (const std::string& d : {b, w}) {
      std::filesystem::remove(d + "/HIGH15.HTM");
      std::filesystem::remove(d + "/SCORES.JSON");
    }
    webtest::WriteRoster(*this);
    game.state.settings.ansiBulletinPath = c.ansi;
    game.state.settings.asciiBulletinPath = c.ascii;
    WriteBulletins();
    for (const std::string& d : {b, w}) {
      // Both folders are checked in every case, so a copy in a folder that is not listed fails as
      // well.
      const bool wanted = std::find(c.folders.begin(), c.folders.end(), d) != c.folders.end();
      SCOPED_TRACE(d);
      EXPECT_EQ(std::filesystem::exists(d + "/HIGH15.HTM"), wanted);
      if (wanted) {
        EXPECT_EQ(testsupport::ReadFileBytes(d + "/SCORES.JSON"), dir.Read("SCORES.JSON"));
      }
    }
    // A missing destination folder must be skipped, not created.
    EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
  }
}

}  // namespace
}  // namespace velmorathane
