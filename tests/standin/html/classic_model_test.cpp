// The classic object model that pages' own scripts rely on: each page checks the behaviour with
// its own script (check(what, got, want)) and the test reads what failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_fixture.h"
#include "platform/text.h"
#include "standin/desktop/desktop.h"
#include "standin/html/document_host.h"
#include "standin/html/element_activation.h"

namespace trenmoor::html {
namespace {

class RecordingHost final : public DocumentHost {
 public:
  std::vector<NavigationRequest> navigations;
  void navigate(Document&, const NavigationRequest& request) override { navigations.push_back(request); }
  void loadFrame(Document&, Element&, std::u16string_view) override {}
  std::u16string cookies(std::u16string_view) override { return {}; }
  bool setCookie(std::u16string_view, std::u16string_view) override { return true; }
};

// Put first in a page's body (after any doctype): the checking function.
constexpr std::string_view kChecks =
    "<script>var failed = [];"
    "function check(what, got, want) { if (got !== want) failed.push(what + ': ' + got + ' instead of ' + want); }"
    "</script>";

class ClassicModelTest : public ::testing::Test {
 protected:
  Ref<Document> page(const std::string& markup) { return loadPage(markup, "utf-8", kPageAddress, &host_); }

  // What the page's checks found wrong, and its script errors; empty when all passed.
  static std::string failures(Document& d, const std::string& more = {}) {
    ComObject window = ComObject(DispatchRef(&d)).getObject("parentWindow");
    if (!more.empty()) window.call("execScript", {ComObject::textArgument(more)});
    window.call("execScript", {ComObject::textArgument("document.title = failed.join('; ')")});
    std::string text = ComObject(DispatchRef(&d)).getText("title");
    for (const auto& error : d.scriptErrors()) text += " [" + wideToUtf8(error.source) + ": " + wideToUtf8(error.message) + "]";
    return text;
  }

  desktop::Desktop desktop_{desktop::ClockKind::Virtual, desktop::ProcessStarts::Recorded};
  RecordingHost host_;
};

TEST_F(ClassicModelTest, EventsAttachAndReachTheEventObject) {
  auto d = page(std::string(kChecks) + R"P(<body><div id=outer><input id=button type=button></div><script>
    var log = [];
    var button = document.getElementById('button');
    function first() { log.push('first:' + (this === window) + ':' + window.event.srcElement.id); }
    function second(e) { log.push('second:' + e.type); }
    check('attach returns true', button.attachEvent('onclick', first), true);
    button.attachEvent('onclick', first);
    button.attachEvent('onclick', second);
    document.attachEvent('onclick', function () { log.push('document'); });
    button.onclick = function (e) { log.push('property' + (e === undefined ? '' : ' with an argument')); };
    button.click();
    check('order and this', log.join(','), 'property,first:true:button,second:click,document');
    log = [];
    button.detachEvent('onclick', first);
    document.getElementById('outer').attachEvent('onclick', function () { window.event.cancelBubble = true; });
    button.click();
    check('detached, bubbling stopped', log.join(','), 'property,second:click');
    check('no event outside a handler', window.event, null);
    button.detachEvent('onclick', second);
    button.onclick = function () { var e = window.event;
      log = [typeof e.x, typeof e.clientY, typeof e.screenX, typeof e.offsetY, e.fromElement, e.toElement, e.keyCode, e.button];
      e.returnValue = false; };
    check('returnValue false cancels', button.fireEvent('onclick'), false);
    check('fields', log.join(','), 'number,number,number,number,,,0,0');
    var loaded = [];
    window.attachEvent('onload', function () { loaded.push(this === window); });
  </script>)P");
  EXPECT_EQ(failures(*d), "");
  d->setReadyState(LoadingState::Complete);
  EXPECT_EQ(failures(*d, "check('window onload attached', loaded.join(), 'true')"), "");
}


TEST_F(ClassicModelTest, LocationIsAnObjectOfBothWindowAndDocument) {
  auto d = loadPage(std::string(kChecks) + R"P(<script>
    check('same object', document.location === window.location, true);
    check('typeof', typeof document.location, 'object');
    check('as text', '' + location, 'http://example.com:8080/dir/page.html?q=1#top');
    var parts = [location.href, location.protocol, location.host, location.hostname, location.port,
                 location.pathname, location.search, location.hash];
    check('parts', parts.join(' '), 'http://example.com:8080/dir/page.html?q=1#top http: example.com:8080 example.com 8080 /dir/page.html ?q=1 #top');
    location.search = 'p=2';
    location.hash = 'end';
    document.location.href = 'other.html';
    location.assign('assigned.html');
    location.replace('replaced.html');
  </script>)P", "utf-8", "http://example.com:8080/dir/page.html?q=1#top", &host_);
  EXPECT_EQ(failures(*d), "");
  std::vector<std::u16string> urls;
  for (const auto& n : host_.navigations) urls.push_back(n.url);
  EXPECT_EQ(urls, (std::vector<std::u16string>{u"http://example.com:8080/dir/page.html?p=2#top", u"http://example.com:8080/dir/page.html?q=1#end", u"http://example.com:8080/dir/other.html",
                                               u"http://example.com:8080/dir/assigned.html", u"http://example.com:8080/dir/replaced.html"}));
  // The driver reads the document's location as the address.
  EXPECT_EQ(ComObject(DispatchRef(d.get())).getText("location"), "http://example.com:8080/dir/page.html?q=1#top");
}

TEST_F(ClassicModelTest, NamedAccessThroughAllGlobalsAndGetElementById) {
  auto d = page(std::string(kChecks) + R"P(<div id=divid>d</div><input name=pair value=1><input name=pair value=2>
    <a name=Anchor id=first>a</a><iframe name=inner></iframe><script>
    check('all(id)', document.all('divid').tagName, 'DIV');
    check('all(name, 1)', document.all('pair', 1).value, '2');
    check('all.name is a collection', document.all.pair.length, 2);
    check('all[id]', document.all['divid'].innerText, 'd');
    check('all(index)', document.all(0).tagName, 'HTML');
    check('all(missing)', document.all('none'), null);
    check('forms callable', document.forms(0), null);
    check('collection length', document.all.length > 5, true);
    check('global', divid.tagName, 'DIV');
    check('window global', window.divid === divid, true);
    check('typeof global', typeof divid, 'object');
    check('missing global', typeof nothere, 'undefined');
    check('conditional compilation', /*@cc_on!@*/false, true);
    var version = 0;
    /*@cc_on @if (@_jscript_version >= 5) version = @_jscript_version; @else version = -1; @end @*/
    check('its version', version, 5.7);
    check('an @ in a string stays', 'a@b.com', 'a' + '@b.com');
    check('navigator', navigator.appName + ' ' + /MSIE 7\.0/.test(navigator.userAgent), 'Microsoft Internet Explorer true');
    check('frame by name is its window', typeof inner.document, 'object');
    check('by name', document.getElementById('pair').value, '1');
    check('getElementsByName finds ids too', document.getElementsByName('divid').length, 1);
    check('any case', document.getElementById('DIVID') === divid, true);
    check('id before later name', document.getElementById('anchor').id, 'first');
    var kept = divid;
    divid = 5;
    check('assigned global', divid, 5);
    check('element still there', kept.parentNode.tagName, 'BODY');
    var late = document.createElement('span');
    late.id = 'late';
    document.body.appendChild(late);
    document.body.insertAdjacentHTML('beforeEnd', '<b id=fresh>f</b>');
    document.getElementById('first').id = 'renamed';
  </script>)P");
  EXPECT_EQ(failures(*d, "check('element added later', late === window.late, true);"
                         "check('inserted markup', fresh.tagName, 'B');"
                         "check('a new id', renamed.tagName, 'A')"), "");
}

TEST_F(ClassicModelTest, BodyAndWindowShareTheirLoadHandler) {
  auto d = page(std::string(kChecks) + R"P(<body onload="loads.push('attribute')"><script>
    var loads = [];
    check('from the attribute', typeof window.onload, 'function');
    check('one handler', window.onload === document.body.onload, true);
    document.body.onload = function () { loads.push('body'); };
    check('written through the body', window.onload === document.body.onload, true);
  </script></body>)P");
  d->setReadyState(LoadingState::Complete);
  EXPECT_EQ(failures(*d, "check('ran once', loads.join(), 'body')"), "");
}

TEST_F(ClassicModelTest, NodesAreCreatedClonedAndSplit) {
  auto d = page(std::string(kChecks) + R"P(<div id=source class=c title=t><b>bold</b>text</div><select id=list></select><script>
    var made = document.createElement("<div test='a' id=made>");
    check('markup form', made.tagName + ' ' + made.getAttribute('test') + ' ' + made.id, 'DIV a made');
    check('its attribute as a property', made.test, 'a');
    var source = document.getElementById('source');
    var shallow = source.cloneNode(false), deep = source.cloneNode(true);
    check('shallow', shallow.className + shallow.childNodes.length, 'c0');
    check('deep', deep.innerHTML.toLowerCase(), '<b>bold</b>text');
    check('clone is apart', deep.parentNode, null);
    var fragment = document.createDocumentFragment();
    check('fragment', fragment.nodeType + fragment.nodeName, '11#document-fragment');
    fragment.appendChild(document.createTextNode('one'));
    fragment.appendChild(document.createComment('note'));
    source.appendChild(fragment);
    check('fragment gives its children', source.childNodes.length + ':' + fragment.childNodes.length, '4:0');
    check('comment', source.lastChild.nodeType + source.lastChild.data, '8note');
    var text = source.childNodes[2];
    var rest = text.splitText(2);
    check('split', text.data + '|' + rest.data + '|' + (text.nextSibling === rest), 'on|e|true');
    check('attributes', source.attributes.length + source.attributes[0].name, '3id');
    var node = source.getAttributeNode('title');
    check('attribute node', node.name + node.value + node.specified, 'titlettrue');
    node.value = 'changed';
    check('written through the node', source.title, 'changed');
    check('no such attribute', source.getAttributeNode('none'), null);
    var image = new Image(20, 10);
    check('Image', image.tagName + image.width + 'x' + image.height, 'IMG20x10');
    var list = document.getElementById('list');
    list.options.add ? 0 : 0;
    list.appendChild(new Option('first', 'v1'));
    var second = new Option('second', 'v2', false, true);
    check('selected option', second.selected, true);
    list.appendChild(second);
    check('Option', list.options.length + list.value + list.options[0].text, '2v2first');
    list.options.add(new Option('zero', 'v0'), 0);
    list.add(new Option('end', 'v3'));
    check('added', list.options.length + list.options[0].text + list.options[3].text, '4zeroend');
    list.remove(0);
    list.options.remove(2);
    check('removed', list.options.length + list.options[0].text, '2first');
    list.options.length = 0;
    check('emptied', list.options.length, 0);
    var replaced = source.replaceChild(document.createElement('i'), source.firstChild);
    check('replaceChild', replaced.tagName + source.firstChild.tagName, 'BI');
    source.insertBefore(replaced, source.firstChild);
    check('insertBefore', source.firstChild.tagName, 'B');
    var clicks = 0;
    source.attachEvent('onclick', function () { clicks++; });
    source.cloneNode(true).fireEvent('onclick');
    check('a copy keeps the handlers', clicks, 1);
    var em = document.createElement('em');
    source.insertAdjacentElement('afterBegin', em);
    check('insertAdjacentElement', source.firstChild === em, true);
    em.swapNode(source.lastChild);
    check('swapNode', source.lastChild === em && source.firstChild.nodeType === 8, true);
    em.replaceNode(document.createElement('u'));
    check('replaceNode', source.lastChild.tagName + em.parentNode, 'Unull');
  </script>)P");
  EXPECT_EQ(failures(*d), "");
}

TEST_F(ClassicModelTest, AttributesMapToPropertiesInClassicModes) {
  const std::string checks = R"P(<script>
    var box = document.getElementById('box');
    check('logical', box.getAttribute('checked'), true);
    box.setAttribute('checked', 0);
    check('unchecked', box.checked, false);
    var label = document.getElementById('label');
    check('htmlFor', label.htmlFor + label.getAttribute('htmlFor'), 'boxbox');
    var div = document.getElementById('div');
    div.removeAttribute('className');
    check('removed by its property name', div.className, '');
    div.className = 'k';
    check('className', div.getAttribute('className'), 'k');
    div.setAttribute('className', 'z');
    check('className written', div.className, 'z');
    check('style object', div.getAttribute('style') === div.style, true);
    check('unknown', div.getAttribute('none'), null);
  </script>)P";
  const std::string body = R"P(<input type=checkbox id=box checked><label id=label for=box>l</label><div id=div class=k style="color: red">d</div>)P";
  for (const std::string& start : {std::string(), std::string("<!DOCTYPE html>")}) {
    SCOPED_TRACE(start);
    auto d = page(start + std::string(kChecks) + body + checks);
    EXPECT_EQ(failures(*d), "");
  }
}

TEST_F(ClassicModelTest, ClassAndForAreExpandosToGetAttributeInClassicModesOnly) {
  const std::string checks = R"P(<script>
    var classic = document.documentMode < 8;
    var div = document.getElementById('div'), label = document.getElementById('label');
    check('class read', div.getAttribute('class'), classic ? null : 'k');
    check('for read', label.getAttribute('for'), classic ? null : 'box');
    div.setAttribute('class', 'x');
    check('class written', div.className, classic ? 'k' : 'x');
    check('class read back', div.getAttribute('class'), 'x');
    label.setAttribute('for', 'other');
    check('for written', label.htmlFor, classic ? 'box' : 'other');
    div.removeAttribute('class');
    check('class removed', div.getAttribute('class') + ':' + div.className, classic ? 'null:k' : 'null:');
    var plain = document.createElement('span');
    plain.setAttribute('htmlFor', 'a');
    check('htmlFor of a non-label', plain.getAttribute('for'), null);
    check('htmlFor read back', plain.getAttribute('htmlFor'), 'a');
  </script>)P";
  const std::string body = R"P(<label id=label for=box>l</label><div id=div class=k>d</div>)P";
  for (const char* start : {"", "<!DOCTYPE html>", R"(<!DOCTYPE html><meta http-equiv="X-UA-Compatible" content="IE=8">)"}) {
    SCOPED_TRACE(start);
    auto d = page(start + std::string(kChecks) + body + checks);
    EXPECT_EQ(failures(*d), "");
  }
}

TEST_F(ClassicModelTest, PropertyChangeFollowsWritesOfScriptsAndDriverButNotTheParser) {
  auto d = page(std::string(kChecks) + R"P(<body><input id=field value=parsed onpropertychange="changes.push(event.propertyName + '=' + event.srcElement.getAttribute(event.propertyName))"><script>
    var changes = [];
    var field = document.getElementById('field');
    field.value = 'typed';
    field.setAttribute('title', 't');
    field.className = 'c';
    field.onclick = function () {};
    check('writes of the page', changes.join(), 'value=typed,title=t,className=c');
    changes = [];
    field.onpropertychange = function () { changes.push(event.propertyName); field.title = 'again'; };
    field.title = 'first';
    check('a handler writing its own element does not recurse', changes.join(), 'title');
    changes = [];
  </script>)P");
  EXPECT_EQ(failures(*d), "");
  ComObject field = ComObject(DispatchRef(d.get())).callObject("getElementById", {ComObject::textArgument("field")});
  EXPECT_TRUE(field.putText("value", "driven"));
  EXPECT_EQ(failures(*d, "check('a write of the driver', changes.join(), 'value')"), "");
}

TEST_F(ClassicModelTest, WindowReportsScreenPlaceAndFrameCount) {
  auto d = page(std::string(kChecks) + R"P(<body><iframe name=a></iframe><iframe></iframe><script>
    check('frame count', window.length, 2);
    check('screen', [screen.width, screen.height, screen.availWidth, screen.availHeight, screen.colorDepth].join(), '1280,800,1280,800,32');
    check('place', typeof window.screenLeft + typeof window.screenTop, 'numbernumber');
  </script>)P");
  EXPECT_EQ(failures(*d), "");
}

TEST_F(ClassicModelTest, ElementsOfferTheClassicEngineExtras) {
  auto d = page(std::string(kChecks) + R"P(<body><div id=div tabindex=3 contenteditable=true><b id=b>b</b></div><p id=p contenteditable=false><i id=i>i</i></p><br id=br><script>
    var div = document.getElementById('div'), br = document.getElementById('br');
    check('uniqueID stays', div.uniqueID === div.uniqueID && /^ms__id\d+$/.test(div.uniqueID), true);
    check('uniqueID differs', div.uniqueID !== br.uniqueID, true);
    check('canHaveChildren', [div.canHaveChildren, br.canHaveChildren].join(), 'true,false');
    check('tabIndex', [div.tabIndex, br.tabIndex].join(), '3,0');
    check('contentEditable', [div.contentEditable, document.getElementById('p').contentEditable, br.contentEditable].join(), 'true,false,inherit');
    check('isContentEditable', [document.getElementById('b').isContentEditable, document.getElementById('i').isContentEditable, br.isContentEditable].join(), 'true,false,false');
    br.contentEditable = 'true';
    check('contentEditable written', br.getAttribute('contenteditable'), 'true');
    var copy = document.createElement('span');
    copy.mergeAttributes(div);
    check('merged keeping identity', [copy.id, copy.getAttribute('tabindex')].join(), ',3');
    copy.mergeAttributes(div, false);
    check('merged with identity', copy.id, 'div');
    var outer = document.createElement('em');
    br.applyElement(outer);
    check('applied outside', br.parentNode === outer && outer.parentNode === document.body, true);
    var inner = document.createElement('u');
    div.applyElement(inner, 'inside');
    check('applied inside', [div.childNodes.length, div.firstChild === inner, inner.firstChild.id].join(), '1,true,b');
    check('into itself', div.applyElement(div), null);
  </script>)P");
  EXPECT_EQ(failures(*d), "");
}

TEST_F(ClassicModelTest, MouseCaptureTakesThePersonsClicksUntilReleased) {
  auto d = page(std::string(kChecks) + R"P(<body><div id=drag>d</div><p id=other>o</p><script>
    var log = [];
    var drag = document.getElementById('drag'), other = document.getElementById('other');
    drag.onmousedown = function () { log.push('down:' + event.srcElement.id); };
    drag.onclick = function () { log.push('click'); };
    drag.onlosecapture = function () { log.push('lost'); };
    other.onclick = function () { log.push('other'); };
    drag.setCapture();
  </script>)P");
  ASSERT_EQ(failures(*d), "");
  Element* other = d->elementById(u"other");
  ASSERT_NE(other, nullptr);
  pointerClick(*other);
  EXPECT_EQ(failures(*d, "check('captured', log.join(), 'down:drag,click'); log = []; document.releaseCapture();"), "");
  pointerClick(*other);
  EXPECT_EQ(failures(*d, "check('released', log.join(), 'lost,other')"), "");
}

TEST_F(ClassicModelTest, DocumentModeFollowsDoctypeAndCompatibilityMeta) {
  struct Case {
    const char* start;
    int mode;
  } cases[] = {
      {"", 5},
      {"<!DOCTYPE html>", 7},
      {"  <!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", 7},
      {"<!-- first --><!DOCTYPE html>", 5},
      {"<!DOCTYPE html><meta http-equiv=X-UA-Compatible content=IE=5>", 5},
      {"<meta http-equiv=X-UA-Compatible content=\"IE=EmulateIE7\">", 5},
      {"<!DOCTYPE html><meta http-equiv=X-UA-Compatible content=\"IE=EmulateIE7\">", 7},
      {"<meta http-equiv=X-UA-Compatible content=IE=8>", 8},
      {"<meta http-equiv=x-ua-compatible content=\"IE=7; IE=9\">", 9},
      {"<meta http-equiv=X-UA-Compatible content=IE=edge>", 11},
      {"<meta http-equiv=X-UA-Compatible content=chrome=1>", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    auto d = page(std::string(c.start) + "<p>x</p>");
    EXPECT_EQ(ComObject(DispatchRef(d.get())).getInteger("documentMode"), c.mode);
  }
}

TEST_F(ClassicModelTest, ScriptsRunWhereTheParserStops) {
  auto d = page(std::string(kChecks) + R"P(<div id=before></div><script>
    check('sees itself and what came before', !!document.getElementById('before') + ':' + !!document.getElementById('after'), 'true:false');
    check('the last script is the running one', document.getElementsByTagName('script').length, 2);
    document.write('<p id=written>w</p><script>var ranInWrite = !!document.getElementById("written");<\/script>');
    check('a written script ran before write returned', ranInWrite, true);
    var clicks = 0;
  </script><div id=after></div>
  <script for=after event=onclick>clicks++;</script>
  <script for="after" event="onclick()">clicks += 10;</script>
  <!--[if IE]><p id=forIE>ie</p><![endif]-->
  <!--[if lt IE 7]><p id=old>old</p><![endif]-->
  <!--[if !IE]><!--><p id=notIE>other</p><!--<![endif]-->
  <![if gte IE 7]><p id=revealed>r</p><![endif]>
  <script defer>var deferredSawHolder = !!document.getElementById('holder');</script>
  <div id=holder></div><script>
    check('deferred script waits', typeof deferredSawHolder, 'undefined');
    var order = [];
    for (var n = document.getElementById('written'); n; n = n.nextSibling) if (n.id) order.push(n.id);
    check('written after its script', order.join(), 'written,after,forIE,revealed,holder');
    document.getElementById('holder').innerHTML = '<!--[if IE 7]><b>seven</b><![endif]--><!--[if IE 8]><i>eight</i><![endif]-->';
    check('in innerHTML', document.getElementById('holder').innerText, 'seven');
    check('handler scripts do not run at load', clicks, 0);
  </script>)P");
  EXPECT_EQ(failures(*d, "check('deferred ran after the rest', deferredSawHolder, true)"), "");
  byId(ComObject(DispatchRef(d.get())), "after").call("click");
  EXPECT_EQ(failures(*d, "check('handler scripts run on the event', clicks, 11)"), "");
}

}  // namespace
}  // namespace trenmoor::html
