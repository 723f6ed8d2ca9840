// The page in a real browser (headless Chromium through WebDriver), against
// a simulated transmitter: one browser for the whole walk, screenshots of
// each step kept in browser-screenshots/ of the build folder.

#include <gtest/gtest.h>

#include "tests/ddhost/serve/serve_fixture.h"
#include "tests/ddhost/serve/web_driver.h"
#include "tests/support/temporary_folder.h"

namespace dd::serve_testing {
namespace {

// Fixed when the program starts, from the working directory at that moment; starting the test
// elsewhere puts the screenshots elsewhere.
const std::filesystem::path kScreenshots = std::filesystem::current_path() / "browser-screenshots";

// A CSS selector for the table row of one variable. Its double quotes let it stand inside the
// single-quoted JavaScript strings below; single quotes here would end those strings early.
std::string Row(const std::string& variable) { return "tr[data-variable=\"" + variable + "\"]"; }

// Builds a JavaScript expression without "return", so it can go into a WaitFor condition as it is,
// while Script needs "return " put before it. The two fallbacks turn a row that is not there into
// an empty text instead of an error on null.
std::string ValueOf(const std::string& variable) {
    return "(document.querySelector('#entry-table " + Row(variable) + " td.value') || {}).textContent || ''";
}

// The steps share one page and one device, and each starts from what the one before left behind,
// so their order matters. The ASSERTs on waits end the walk at the first state that is not
// reached, since later clicks would hit the wrong view.
TEST(BrowserTest, AFieldEngineersWalkThroughThePage) {
    if (!WebDriver::Available()) GTEST_SKIP() << "needs chromium and chromium-driver";
    // The browser's profile folder, gone when the test ends however it ends.
    // Declared before the browser, it is removed after the browser has quit
    // (a browser writes into its profile while it shuts down).
    const testing::TemporaryFolder profile;
    // Declared before the browser, so it is destroyed after it: the page keeps its server until
    // the browser has quit.
    RunningServer server(kUnlocked, std::chrono::milliseconds(100));
    WebDriver browser(profile.path());

    {
        SCOPED_TRACE("open the page");
        // The token stands behind the '#', a part of the address that browsers do not send with a
        // request; the page's own script has to pick it up.
        browser.Open(server.Base() + "/#token=" + server.server->token());
        // The page sets this mark itself. Reading the device's name before it could find an
        // element that is not filled in yet.
        ASSERT_TRUE(browser.WaitFor("document.body.dataset.ready === 'yes'"));
        EXPECT_EQ(browser.Script("return document.getElementById('device-name').textContent"),
                  "Velomir M / KVT 2xx / V2.00");
        EXPECT_EQ(browser.Script("return location.hash"), "");  // the token leaves the address bar
        // naturalWidth stays 0 until the picture has been loaded and decoded, so this tells a
        // shown icon from an element with a broken source.
        EXPECT_TRUE(browser.WaitFor("document.getElementById('device-icon').naturalWidth > 0"));
        browser.Screenshot(kScreenshots / "1-opened.png");
    }
    {
        SCOPED_TRACE("walk to a submenu");
        // Menus are picked by their identifier, which does not change with the language, while the
        // title waited for is the translated label.
        browser.Click("#tree .menu[data-menu=\"CALIBRATION\"]");
        ASSERT_TRUE(browser.WaitFor("document.getElementById('menu-title').textContent === 'basic setup'"));
        // textContent keeps the padding blanks of the formatted value, so the three in front of
        // 10.000 belong to the expected text.
        EXPECT_EQ(browser.Script("return " + ValueOf("parEmptyCalibration")), "   10.000 m");
    }
    {
        SCOPED_TRACE("refuse a bad value");
        // A click on the value cell puts the editor into the row; waiting for the input first
        // keeps the typing from going to an element that does not exist yet.
        browser.Click("#entry-table " + Row("parEmptyCalibration") + " td.value");
        ASSERT_TRUE(browser.WaitFor("document.querySelector('#entry-table input.editor')"));
        // 999 lies far above the maximum of 20 that the German message below names, so the page
        // has to refuse it.
        browser.Type("#entry-table input.editor", "999");
        browser.Click("#entry-table .edit-ok");
        ASSERT_TRUE(browser.WaitFor("document.querySelector('.field-error').textContent.includes('maximum')"))
            << browser.Script(
                   "return document.getElementById('entries').innerText + document.getElementById('notice').innerText");
        browser.Screenshot(kScreenshots / "2-refused.png");
    }
    {
        SCOPED_TRACE("the refusal in German, with the German label");
        // Setting a select's value from a script fires no change event, so it is dispatched by
        // hand; without it the page would not learn of the new language.
        browser.Script(
            "const s = document.getElementById('language'); s.value = 'de'; "
            "s.dispatchEvent(new Event('change'));");
        // The new title shows that the menu has been drawn again in German; the edit below must
        // start from those rows.
        ASSERT_TRUE(browser.WaitFor("document.getElementById('menu-title').textContent === 'Grundabgleich'"))
            << browser.Script("return document.getElementById('menu-title').textContent");
        // The page's own words follow the language too.
        EXPECT_TRUE(
            browser.WaitFor("document.querySelector('#tabs button[data-tab=\"parameters\"]').textContent === "
                            "'Parameter' && document.getElementById('menu-read').textContent === "
                            "'Vom Gerät lesen' && document.documentElement.lang === 'de'"))
            << browser.Script("return document.getElementById('tabs').innerText");
        browser.Click("#entry-table " + Row("parEmptyCalibration") + " td.value");
        ASSERT_TRUE(browser.WaitFor("document.querySelector('#entry-table input.editor')"));
        browser.Type("#entry-table input.editor", "999");
        browser.Click("#entry-table .edit-ok");
        // Looks inside the row of the edited variable and compares the whole sentence: the refused
        // value, the limit and the German label.
        ASSERT_TRUE(
            browser.WaitFor("document.querySelector('" + Row("parEmptyCalibration") +
                            " .field-error').textContent === '999 liegt über dem Maximum 20 von Abgleich leer'"))
            << browser.Script("return document.querySelector('.field-error').textContent");
        browser.Screenshot(kScreenshots / "2-refused-de.png");
        // Back to English, because the steps that follow compare English texts such as 'level DU'
        // and 'read again'.
        browser.Script(
            "const s = document.getElementById('language'); s.value = 'en'; "
            "s.dispatchEvent(new Event('change'));");
        ASSERT_TRUE(browser.WaitFor("document.getElementById('menu-title').textContent === 'basic setup'"));
    }
    {
        SCOPED_TRACE("edit a value and see what it changes read again");
        browser.Click("#tree .menu[data-menu=\"LINEARISATION\"]");
        ASSERT_TRUE(browser.WaitFor("document.querySelector('#entry-table " + Row("parLevelUllageMode") + "')"));
        browser.Click("#entry-table " + Row("parLevelUllageMode") + " td.value");
        ASSERT_TRUE(browser.WaitFor("document.querySelector('#entry-table select.editor')"));
        // Picks the option by its value, 1, which the table then shows as 'level DU'. No change
        // event is needed here: the click on edit-ok takes the value over.
        browser.Script("const s = document.querySelector('#entry-table select.editor'); s.value = '1';");
        browser.Click("#entry-table .edit-ok");
        ASSERT_TRUE(browser.WaitFor(ValueOf("parLevelUllageMode") + " === 'level DU'"));
        // parLinearisation was not edited itself. It is marked as changed because the new
        // parLevelUllageMode made the page read it again.
        EXPECT_TRUE(browser.WaitFor("document.querySelector('#entry-table " + Row("parLinearisation") +
                                    "').classList.contains('changed')"));
        EXPECT_TRUE(browser.WaitFor("document.getElementById('notice').textContent.includes('read again')"));
        browser.Screenshot(kScreenshots / "3-edited.png");
    }
    {
        SCOPED_TRACE("a new tag number shows in the header at once");
        browser.Click("#tree .menu[data-menu=\"SYSTEM_PARAMETER\"]");
        ASSERT_TRUE(browser.WaitFor("document.querySelector('#entry-table " + Row("parTagNumber") + "')"));
        browser.Click("#entry-table " + Row("parTagNumber") + " td.value");
        ASSERT_TRUE(browser.WaitFor("document.querySelector('#entry-table input.editor')"));
        // Assigning the value replaces whatever text the field held, so the tag becomes exactly
        // 'TANK 9'.
        browser.Script("document.querySelector('#entry-table input.editor').value = 'TANK 9';");
        browser.Click("#entry-table .edit-ok");
        EXPECT_TRUE(browser.WaitFor("document.getElementById('device-tag').textContent === 'TANK 9'"));
    }
    {
        SCOPED_TRACE("run a method with a prompt");
        // The '#' is part of a quoted attribute value here, not the start of an id selector; the
        // quotes are needed.
        browser.Click("#tree .menu[data-menu=\"#methods\"]");
        ASSERT_TRUE(browser.WaitFor("document.querySelector('button[data-method=\"Reset_Config_changed_Flag\"]')"));
        browser.Click("button[data-method=\"Reset_Config_changed_Flag\"]");
        // The method stops at its prompt until the dialog is answered, so the text can be read and
        // the screenshot taken before the click on continue lets it run to its end.
        ASSERT_TRUE(browser.WaitFor("document.getElementById('prompt-dialog').open"));
        EXPECT_NE(browser.Script("return document.getElementById('prompt-text').textContent")
                      .get<std::string>()
                      .find("Config Changed Flag"),
                  std::string::npos);
        browser.Screenshot(kScreenshots / "4-prompt.png");
        browser.Click("#prompt-continue");
        ASSERT_TRUE(
            browser.WaitFor("document.getElementById('notice').textContent.includes('Reset_Config_changed_Flag: ok')"));
        EXPECT_EQ(browser.Script("return document.getElementById('prompt-dialog').open"), false);
    }
    {
        SCOPED_TRACE("upload with progress");
        browser.Click("#tabs button[data-tab=\"dataset\"]");
        browser.Click("#upload");
        // The save button appearing marks the end of the upload; the progress count and the result
        // text are read only after it.
        ASSERT_TRUE(browser.WaitFor("!document.getElementById('save-dataset').hidden"));
        // Data attributes are strings, hence the stoi, and '0' stands in when no event was
        // counted. More than 10 events show that progress came along the way and not just once at
        // the end.
        EXPECT_GT(std::stoi(browser.Script("return document.body.dataset.progressEvents || '0'").get<std::string>()),
                  10);
        EXPECT_NE(browser.Script("return document.getElementById('upload-result').textContent")
                      .get<std::string>()
                      .find("values in"),
                  std::string::npos);
        browser.Screenshot(kScreenshots / "5-uploaded.png");
    }
    {
        SCOPED_TRACE("see the trend move");
        browser.Click("#tabs button[data-tab=\"trend\"]");
        // Waits for four samples so that the first and the last compared below lie some time
        // apart; neighbouring samples might be equal.
        ASSERT_TRUE(browser.WaitFor("state.trend.length >= 4"));
        ASSERT_TRUE(browser.WaitFor("document.getElementById('trend-line')"));
        // Takes the values out of the page's own state in a single script, so both ends come from
        // the same list even while samples keep arriving.
        EXPECT_EQ(browser.Script("const d = state.trend.map(s => s.values[1].value); return d[0] !== d[d.length - 1];"),
                  true);
        browser.Screenshot(kScreenshots / "6-trend.png");
    }
    {
        SCOPED_TRACE("status and table views, and a tablet-sized window");
        browser.Click("#tabs button[data-tab=\"status\"]");
        ASSERT_TRUE(browser.WaitFor("document.querySelectorAll('#status-table tr').length >= 2"));
        browser.Click("#tabs button[data-tab=\"table\"]");
        // Waits for exactly 32 rows, so a grid that is still being filled does not pass.
        ASSERT_TRUE(browser.WaitFor("document.querySelectorAll('#table-grid tbody tr').length === 32"));
        EXPECT_TRUE(browser.WaitFor("document.querySelector('#table-plot polyline')"));
        // The window is narrowed before the tab is changed, so the parameters view is shown at the
        // new width when its layout is measured.
        browser.WindowSize(800, 1100);
        browser.Click("#tabs button[data-tab=\"parameters\"]");
        ASSERT_TRUE(browser.WaitFor("document.getElementById('menu-title').textContent !== ''"));
        // Nothing spills sideways: the page fits the narrower window.
        EXPECT_EQ(browser.Script("return document.documentElement.scrollWidth <= window.innerWidth"), true);
        browser.Screenshot(kScreenshots / "7-tablet.png");
    }
}

}  // namespace
}  // namespace dd::serve_testing
