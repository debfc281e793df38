// What pages' scripts get from the browser: the load event once the frames are in, their HTTP
// requests through the network and jar, javascript: addresses, and the end of a page left.
#include <gtest/gtest.h>

#include "browser_fixture.h"

namespace trenmoor::browser {
namespace {

using ScriptsTest = BrowserFixture;

TEST_F(ScriptsTest, LoadEventFiresWhenTheFramesAreIn) {
  serve("a.test", {{"/", SiteResponse::page("<script>window.onload = function () { document.title = 'loaded'; };"
                                            "</script><iframe src=/f></iframe>")
                             .withLatency(100)},
                   {"/f", SiteResponse::page("<p>f</p>").withLatency(50)}});
  browser_->navigate("http://a.test/");
  runTo(100);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(document().getText("title"), "");
  runTo(150);
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(document().getText("title"), "loaded");

  browser_->navigate("javascript:document.title='typed'");
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(document().getText("title"), "typed");
}

TEST_F(ScriptsTest, RequestsOfScriptsGoThroughTheNetworkWithTheJarsCookies) {
  serve("pan.baidu.com",
        {{"/", SiteResponse::page("<p>page</p>").withHeader("Set-Cookie", "BDUSS=secret; Path=/; HttpOnly")},
         {"/api/verify?t=1", SiteResponse::page("{\"errno\":0}", "application/json")
                                 .withHeader("Set-Cookie", "BDCLND=ok; Path=/")
                                 .withLatency(40)}});
  browser_->navigate("https://pan.baidu.com/");
  settle();
  document().getObject("parentWindow").call(
      "execScript", {Variant(u"var x = new XMLHttpRequest(); x.open('POST', '/api/verify?t=1', true);"
                             "x.setRequestHeader('Content-Type', 'text/plain');"
                             "x.onload = function () { document.title = x.status + ' ' + x.responseText; };"
                             "x.send('pwd=abcd');")});
  runTo(desktop_.tickCount() + 39);
  EXPECT_EQ(document().getText("title"), "");
  settle();
  EXPECT_EQ(document().getText("title"), "200 {\"errno\":0}");
  const SiteRequest& request = requests_.back();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "pwd=abcd");
  EXPECT_EQ(request.header("Content-Type"), "text/plain");
  EXPECT_EQ(request.header("Cookie"), "BDUSS=secret");  // HttpOnly cookies go with requests too
  EXPECT_EQ(network_->cookies().header("https://pan.baidu.com/", CookieAccess::Http), "BDUSS=secret; BDCLND=ok");
}

TEST_F(ScriptsTest, LeavingAPageDropsItsRequestsInFlight) {
  serve("a.test", {{"/", SiteResponse::page("<p>a</p>")},
                   {"/slow", SiteResponse::page("late").withLatency(500)},
                   {"/next", SiteResponse::page("<p>next</p>")}});
  browser_->navigate("http://a.test/");
  settle();
  ComObject old = document();
  old.getObject("parentWindow").call(
      "execScript", {Variant(u"var x = new XMLHttpRequest(); x.open('GET', '/slow', true);"
                             "x.onload = function () { document.title = 'answered'; }; x.send();")});
  browser_->navigate("http://a.test/next");
  settle();
  EXPECT_EQ(bodyText(), "next");
  EXPECT_EQ(old.getText("title"), "");
  EXPECT_EQ(network_->pendingLoads(), 0u);
}


TEST_F(ScriptsTest, ExternalScriptsRunInDocumentOrderBeforeThePageCompletes) {
  serve("a.test", {{"/", SiteResponse::page("<script>var log = ['inline'];"
                                            "document.onreadystatechange = function () { log.push(document.readyState); };</script>"
                                            "<script src=/slow.js></script><p id=middle>m</p>"
                                            "<script src=fast.js></script><script src=/missing.js></script>"
                                            "<script>log.push('last:' + !!document.getElementById('middle'));"
                                            "window.onload = function () { log.push('load'); document.title = log.join(); };</script>")},
                   {"/slow.js", SiteResponse::page("log.push('slow:' + !!document.getElementById('middle'));"
                                                   "document.write('<script src=/written.js><\\/script>');",
                                                   "application/javascript").withLatency(80)},
                   {"/written.js", SiteResponse::page("log.push('written');", "text/javascript").withLatency(10)},
                   {"/fast.js", SiteResponse::page("log.push('fast');", "text/javascript").withLatency(5)}});
  browser_->navigate("http://a.test/");
  runTo(50);
  EXPECT_EQ(state(), 3);  // shown, waiting for its scripts
  settle();
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(document().getText("title"), "inline,slow:false,written,fast,last:true,interactive,complete,load");

  // A script element a script inserts loads and runs, then fires its load event.
  document().getObject("parentWindow").call(
      "execScript", {Variant(u"var s = document.createElement('script'); s.src = 'fast.js';"
                             "s.onload = function () { document.title = log.join(); };"
                             "document.body.appendChild(s);")});
  settle();
  EXPECT_EQ(document().getText("title"), "inline,slow:false,written,fast,last:true,interactive,complete,load,fast");
}

TEST_F(ScriptsTest, FramesFireOnloadOnTheirElementOnceTheirPageHasLoaded) {
  serve("a.test", {{"/", SiteResponse::page("<iframe id=f src=/f onload=\"document.title += 'element;'\"></iframe><script>"
                                            "document.getElementById('f').attachEvent('onload', function () { document.title += 'attached;'; });"
                                            "</script>")},
                   {"/f", SiteResponse::page("<script src=/f.js></script>").withLatency(20)},
                   {"/f.js", SiteResponse::page("window.onload = function () { parent.document.title += 'frame;'; };",
                                                "text/javascript").withLatency(30)}});
  browser_->navigate("http://a.test/");
  runTo(30);
  EXPECT_EQ(document().getText("title"), "");
  settle();
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(document().getText("title"), "frame;element;attached;");
}

TEST_F(ScriptsTest, WindowOpenGivesAPopupWindowThatFollowsItsPages) {
  serve("a.test", {{"/", SiteResponse::page("<script>var w = window.open('/popup', 'helper', 'width=200');"
                                            "var blank = w.document.body.innerHTML;</script>")},
                   {"/popup", SiteResponse::page("<title>popup</title><script>opener.document.title = 'from the popup';</script>")
                                  .withLatency(20)}});
  browser_->navigate("http://a.test/");
  settle();
  ASSERT_EQ(browser_->popups().size(), 1u);
  Browser& popup = *browser_->popups()[0];
  EXPECT_NE(popup.topLevelWindow(), 0u);
  EXPECT_EQ(popup.name(), "helper");
  EXPECT_EQ(document().getText("title"), "from the popup");
  ComObject window = document().getObject("parentWindow");
  auto run = [&](const char16_t* code) { window.call("execScript", {Variant(code)}); };
  run(u"document.title = blank + '|' + w.document.title + '|' + w.closed + '|' + (w.opener === window)");
  EXPECT_EQ(document().getText("title"), "|popup|false|true");
  run(u"w.close(); document.title = '' + w.closed");
  EXPECT_EQ(document().getText("title"), "true");
  EXPECT_FALSE(desktop_.isWindow(popup.topLevelWindow()));
}

}  // namespace
}  // namespace trenmoor::browser
