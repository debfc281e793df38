#include "standin/html/dom.h"

#include <string>

#include "standin/html/conditional_comments.h"
#include "standin/html/document_host.h"
#include "standin/html/document_mode.h"
#include "standin/html/event_dispatch.h"
#include "standin/html/html_parser.h"
#include "standin/html/markup_writer.h"
#include "standin/html/page_layout.h"
#include "standin/html/page_timers.h"
#include "standin/html/popup_object.h"
#include "standin/html/script_engine.h"
#include "standin/html/style_sheet.h"
#include "standin/html/page_decoding.h"
#include "standin/html/tag_table.h"
#include "platform/text.h"
#include "standin/html/url_address.h"
#include "standin/html/window_object.h"

namespace trenmoor::html {

// --- Node -----------------------------------------------------------------------------------

Element* Node::asElement() { return isElement() ? static_cast<Element*>(this) : nullptr; }
const Element* Node::asElement() const { return isElement() ? static_cast<const Element*>(this) : nullptr; }

Element* Node::parentElement() const { return parent_ ? parent_->asElement() : nullptr; }

Node* Node::nextInScope(const Node* scope) const {
  if (first_) return first_;
  return nextSkippingChildren(scope);
}

Node* Node::nextSkippingChildren(const Node* scope) const {
  for (const Node* n = this; n && n != scope; n = n->parent_)
    if (n->next_) return n->next_;
  return nullptr;
}

bool Node::contains(const Node* other) const {
  for (; other; other = other->parent_)
    if (other == this) return true;
  return false;
}

void Node::unlink(Node* child) {
  (child->previous_ ? child->previous_->next_ : first_) = child->next_;
  (child->next_ ? child->next_->previous_ : last_) = child->previous_;
  child->parent_ = child->next_ = child->previous_ = nullptr;
}

void Node::insertBefore(Node* child, Node* before) {
  if (!child || child == before || child->contains(this)) return;
  if (before && before->parent_ != this) return;
  child->addRef();  // held by this node from here on
  if (child->parent_) {
    Node* old = child->parent_;
    old->unlink(child);
    old->noteMutation();  // the old tree changed too, when it is another document's
    child->release();     // the old parent's reference
  }
  if (child->context_ != context_) {
    // A node from another document is adopted: its subtree counts its changes here from now on.
    for (Node* n = child; n; n = n->nextInScope(child)) n->context_ = context_;
  }
  child->parent_ = this;
  child->next_ = before;
  child->previous_ = before ? before->previous_ : last_;
  (child->previous_ ? child->previous_->next_ : first_) = child;
  (before ? before->previous_ : last_) = child;
  noteMutation();
  if (child->nodeType() != NodeType::Text && child->nodeType() != NodeType::Comment) ++context_->namings;
}

void Node::appendChild(Node* child) { insertBefore(child, nullptr); }

void Node::removeChild(Node* child) {
  if (!child || child->parent_ != this) return;
  unlink(child);
  noteMutation();
  child->release();
}

void Node::removeAllChildren() {
  while (first_) removeChild(first_);
}

void Node::setData(std::u16string data) {
  data_ = std::move(data);
  noteMutation();
}

// Children are released through a worklist rather than by recursion, so that a deep tree
// cannot exhaust the stack when it goes.
Node::~Node() {
  --context_->nodes;
  noteMutation();  // no list of nodes kept for the last mutation may name it any more
  thread_local std::vector<Node*> pending;
  thread_local bool draining = false;
  while (Node* child = first_) {
    first_ = child->next_;
    child->parent_ = child->next_ = child->previous_ = nullptr;
    pending.push_back(child);
  }
  last_ = nullptr;
  if (draining) return;
  draining = true;
  while (!pending.empty()) {
    Node* child = pending.back();
    pending.pop_back();
    child->release();
  }
  draining = false;
}

// --- CharacterNode ----------------------------------------------------------------------------

Ref<CharacterNode> CharacterNode::create(NodeType type, std::shared_ptr<DocumentContext> context,
                                         std::u16string data) {
  Ref<CharacterNode> node(new CharacterNode(type, std::move(context)));
  node->data_ = std::move(data);
  return node;
}

// --- Element ----------------------------------------------------------------------------------

Ref<Element> Element::create(std::shared_ptr<DocumentContext> context, std::u16string_view name) {
  std::u16string lower = asciiLower(name);
  const TagInfo& info = tagInfo(lower);
  return create(std::move(context), info, info.lower.empty() ? std::move(lower) : std::u16string());
}

Ref<Element> Element::create(std::shared_ptr<DocumentContext> context, const TagInfo& info,
                             std::u16string customName) {
  Ref<Element> element(new Element(std::move(context), &info));
  element->customName_ = std::move(customName);
  return element;
}

Element::Element(std::shared_ptr<DocumentContext> context, const TagInfo* info)
    : Node(NodeType::Element, std::move(context)), info_(info) {}

Element::~Element() {
  if (contentDocument_) contentDocument_->frameOwner_ = nullptr;
  if (Document* d = document(); d && d->activeElement == this) d->activeElement = nullptr;
}

TagKind Element::kind() const { return info_->kind; }

std::u16string Element::tagName() const { return info_->lower.empty() ? asciiUpper(customName_) : info_->upper; }
const std::u16string& Element::localName() const { return info_->lower.empty() ? customName_ : info_->lower; }

bool Element::hasTagName(std::u16string_view lowerName) const {
  return (info_->lower.empty() ? customName_ : info_->lower) == lowerName;
}

const std::u16string* Element::attribute(std::u16string_view name) const {
  for (const auto& a : attributes_)
    if (a.name.size() == name.size() && memberNameEquals(a.name, name)) return &a.value;
  return nullptr;
}

std::u16string Element::attributeOr(std::u16string_view name, std::u16string_view fallback) const {
  const std::u16string* value = attribute(name);
  return value ? *value : std::u16string(fallback);
}

void Element::setAttribute(std::u16string_view name, std::u16string value) {
  noteMutation();
  if (memberNameEquals(name, "id") || memberNameEquals(name, "name")) ++context()->namings;
  for (auto& a : attributes_) {
    if (memberNameEquals(a.name, name)) {
      a.value = std::move(value);
      return;
    }
  }
  attributes_.push_back({asciiLower(name), std::move(value)});
}

bool Element::removeAttribute(std::u16string_view name) {
  for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
    if (memberNameEquals(it->name, name)) {
      attributes_.erase(it);
      noteMutation();
      return true;
    }
  }
  return false;
}

void Element::appendParsedAttribute(std::u16string name, std::u16string value) {
  attributes_.push_back({std::move(name), std::move(value)});
}

void Element::setContentDocument(Ref<Document> document) {
  if (contentDocument_.get() == document.get()) return;
  if (contentDocument_) {
    contentDocument_->frameOwner_ = nullptr;
    contentDocument_->shutScripts();  // the frame's page went
  }
  contentDocument_ = std::move(document);
  if (contentDocument_) contentDocument_->frameOwner_ = this;
  if (Document* owner = this->document(); owner && contentDocument_) owner->hadFrames_ = true;
}

// --- Document ---------------------------------------------------------------------------------

struct Document::ParseQueue {
  struct Entry {
    Ref<Node> node;
    Ref<Node> parent;  // null: the document itself (not held, so the queue holds no cycle)
  };
  std::vector<Entry> pending;  // in document order
  std::size_t next = 0;
  std::vector<Ref<Element>> written;  // external scripts written during load, to run next
  std::vector<Ref<Element>> deferred;  // scripts with defer: run once the rest is parsed
  bool waiting = false;               // for an external script the host is fetching
  bool paused = false;                // waited at least once: the host hears of the end
};


Document::Document() : Node(NodeType::Document, std::make_shared<DocumentContext>()) {
  context()->document = this;
}

Document::~Document() {
  shutScripts();
  scripts_.reset();  // even when it was running: nothing holds the document any more
  context()->document = nullptr;
}

PageLayout& Document::layout() {
  if (!layout_) layout_ = std::make_unique<PageLayout>(*this);
  return *layout_;
}

// --- scripts ----------------------------------------------------------------------------------

ScriptEngine* Document::scripts() {
  if (scriptsShut_) return nullptr;
  if (!scripts_) scripts_ = std::make_unique<ScriptEngine>(*this);
  return scripts_.get();
}

// Frames' engines go first: a frame's scripts may hold elements of this page (its frame
// element), which hold the frame's document.
void Document::shutScripts() {
  scriptsShut_ = true;
  parse_.reset();  // what was not parsed yet never enters
  stopPageTimers(*this);
  closePopups(*this);
  if (hadFrames_) {
    forEachElement([](Element& e) {
      if (e.contentDocument()) e.contentDocument()->shutScripts();
    });
  }
  if (scripts_ && !scripts_->running()) scripts_.reset();
}

void Document::recordScriptError(ScriptError error) {
  constexpr std::size_t kKept = 1000;
  if (scriptErrors_.size() >= kKept) scriptErrors_.erase(scriptErrors_.begin());
  scriptErrors_.push_back(std::move(error));
}

void Document::setReadyState(LoadingState state) {
  const bool changed = readyState_ != state;
  readyState_ = state;
  if (changed) {
    Ref<Document> keep(this);
    dispatchEvent(*this, u"readystatechange");
  }
  if (state == LoadingState::Complete && !loadFired_) {
    loadFired_ = true;
    fireLoad();
  }
}

// A frame's page has loaded: its window's onload, then the frame element's.
void Document::fireLoad() {
  Ref<Document> keep(this);
  dispatchWindowEvent(*this, u"load");
  if (Ref<Element> owner(frameOwner_); owner) dispatchEvent(*owner, u"load");
}

namespace {

bool namesScriptLanguage(std::u16string_view text) {
  std::u16string lower = asciiLower(text);
  return lower.find(u"javascript") != std::u16string::npos || lower.find(u"jscript") != std::u16string::npos ||
         lower.find(u"ecmascript") != std::u16string::npos;
}

// Scripts in JavaScript: no type or language, or one naming it.
bool isJavaScript(const Element& script) {
  if (const std::u16string* type = script.attribute(u"type"); type && !type->empty()) return namesScriptLanguage(*type);
  if (const std::u16string* language = script.attribute(u"language"); language && !language->empty())
    return namesScriptLanguage(*language);
  return true;
}

// <script for="id" event="onclick">: a handler of that element, not run at load.
bool isHandlerScript(const Element& script) { return script.hasAttribute(u"for") && script.hasAttribute(u"event"); }

enum class ScriptKind { None, Inline, External };

ScriptKind scriptKind(const Node& node) {
  const Element* e = node.asElement();
  if (!e || e->kind() != TagKind::Script || !isJavaScript(*e) || isHandlerScript(*e)) return ScriptKind::None;
  return e->hasAttribute(u"src") ? ScriptKind::External : ScriptKind::Inline;
}

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

void Document::runScriptElement(Element& script, std::u16string_view code) {
  ScriptEngine* engine = scripts();
  if (!engine) return;
  Ref<Element> keep(&script);
  script.scriptStarted = true;
  Element* outerScript = std::exchange(loadingScript_, &script);
  Ref<Node> outerCursor = std::exchange(writeCursor_, Ref<Node>(&script));
  engine->run(code, u"inline script " + utf8ToWide(std::to_string(++scriptsRun_)));
  loadingScript_ = outerScript;
  writeCursor_ = std::move(outerCursor);
}

void Document::runInlineScripts(Node* scope) {
  for (Node* n = scope; n;) {
    if (scriptKind(*n) != ScriptKind::Inline) {
      n = n->nextInScope(scope);
      continue;
    }
    if (!scripts()) return;
    Ref<Element> script(n->asElement());
    runScriptElement(*script, textContent(*script));
    if (!scope->contains(script.get())) break;  // the script took itself out: the walk cannot go on from it
    n = script->nextInScope(scope);
  }
}

// What lies before the first script is in the tree already; the rest enters as parsing goes on.
void Document::startParsing() {
  Node* firstScript = firstChild();
  while (firstScript && !(firstScript->isElement() && firstScript->asElement()->kind() == TagKind::Script))
    firstScript = firstScript->nextInScope(this);
  if (!firstScript) return;  // nothing stops the parser: the tree is complete at once
  parse_ = std::make_unique<ParseQueue>();
  for (Node* n = firstScript; n; n = n->nextInScope(this))
    parse_->pending.push_back({Ref<Node>(n), n->parent() == this ? Ref<Node>() : Ref<Node>(n->parent())});
  for (auto it = parse_->pending.rbegin(); it != parse_->pending.rend(); ++it)
    (it->parent ? it->parent.get() : this)->removeChild(it->node.get());
  continueParsing();
}

void Document::continueParsing() {
  while (parse_ && !parse_->waiting) {
    ParseQueue& queue = *parse_;
    Ref<Element> external;
    if (!queue.written.empty()) {
      external = std::move(queue.written.front());
      queue.written.erase(queue.written.begin());
    } else if (queue.next < queue.pending.size()) {
      ParseQueue::Entry entry = queue.pending[queue.next++];
      (entry.parent ? entry.parent.get() : this)->appendChild(entry.node.get());
      ScriptKind kind = scriptKind(*entry.node);
      if (kind == ScriptKind::None) continue;
      // The script's own content enters with it.
      while (queue.next < queue.pending.size() && queue.pending[queue.next].parent &&
             entry.node->contains(queue.pending[queue.next].parent.get())) {
        ParseQueue::Entry inner = queue.pending[queue.next++];
        inner.parent->appendChild(inner.node.get());
      }
      Element& script = *entry.node->asElement();
      if (script.hasAttribute(u"defer")) {
        queue.deferred.emplace_back(&script);
        continue;
      }
      if (kind == ScriptKind::Inline) {
        if (contains(&script)) runScriptElement(script, textContent(script));
        continue;
      }
      external = Ref<Element>(&script);
    } else if (!queue.deferred.empty()) {
      Ref<Element> script = std::move(queue.deferred.front());
      queue.deferred.erase(queue.deferred.begin());
      if (scriptKind(*script) == ScriptKind::Inline) {
        if (contains(script.get())) runScriptElement(*script, textContent(*script));
        continue;
      }
      external = std::move(script);
    } else {
      bindScriptHandlers();
      endParsing();
      return;
    }
    // An external script: the parser waits until the host delivers it.
    std::weak_ptr<DocumentContext> alive = context();
    auto delivered = [alive, external](std::optional<std::u16string> code) {
      std::shared_ptr<DocumentContext> context = alive.lock();
      Document* document = context ? context->document : nullptr;
      if (!document || !document->parse_) return;
      Ref<Document> keep(document);
      document->parse_->waiting = false;
      if (code && !document->scriptsShutDown()) document->runScriptElement(*external, *code);
      document->continueParsing();
    };
    queue.waiting = true;
    external->scriptStarted = true;
    const bool loading = host_ && host_->loadScript(*this, resolve(external->attributeOr(u"src")), delivered);
    if (!loading) {
      if (parse_) parse_->waiting = false;
      continue;
    }
    if (parse_ && parse_->waiting) parse_->paused = true;
  }
}

void Document::startInsertedScripts(Node& subtree) {
  std::vector<Ref<Element>> found;
  for (Node* n = &subtree; n; n = n->nextInScope(&subtree))
    if (scriptKind(*n) != ScriptKind::None && !n->asElement()->scriptStarted) found.emplace_back(n->asElement());
  for (auto& script : found) {
    if (!contains(script.get()) || script->scriptStarted) continue;
    script->scriptStarted = true;
    if (scriptKind(*script) == ScriptKind::Inline) {
      runScriptElement(*script, textContent(*script));
      dispatchEvent(*script, u"load");
      continue;
    }
    std::weak_ptr<DocumentContext> alive = context();
    auto delivered = [alive, script](std::optional<std::u16string> code) {
      std::shared_ptr<DocumentContext> context = alive.lock();
      Document* document = context ? context->document : nullptr;
      if (!document || document->scriptsShutDown()) return;
      Ref<Document> keep(document);
      if (!code) {
        dispatchEvent(*script, u"error");
        return;
      }
      if (ScriptEngine* engine = document->scripts())
        engine->run(*code, u"script " + script->attributeOr(u"src"));
      dispatchEvent(*script, u"readystatechange");
      dispatchEvent(*script, u"load");
    };
    if (host_) host_->loadScript(*this, resolve(script->attributeOr(u"src")), delivered);
  }
}

void Document::endParsing() {
  if (!parse_) return;
  const bool paused = parse_->paused;
  parse_.reset();
  if (paused && host_) host_->pageParsed(*this);
}

// Each <script for="id" event="name"> becomes a handler of the elements with that id or name
// (the window for "window", the document for "document"), attached as attachEvent does.
void Document::bindScriptHandlers() {
  std::vector<Ref<Element>> handlerScripts;
  forEachElement([&](Element& e) {
    if (e.kind() == TagKind::Script && isJavaScript(e) && isHandlerScript(e)) handlerScripts.emplace_back(&e);
  });
  for (auto& script : handlerScripts) {
    std::u16string target = script->attributeOr(u"for");
    std::u16string event = script->attributeOr(u"event");
    event = event.substr(0, event.find(u'('));
    if (event.size() < 3 || !memberNameEquals(event.substr(0, 2), "on")) event = u"on" + event;
    ScriptEngine* engine = scripts();
    if (!engine) return;
    DispatchRef function = engine->compileHandler(textContent(*script), event + u" script for " + target);
    if (!function) continue;
    Variant handler(std::move(function));
    if (memberNameEquals(target, "window")) {
      attachHandler(windowHandlers(), event, handler);
    } else if (memberNameEquals(target, "document")) {
      attachHandler(handlers(), event, handler);
    } else {
      forEachElement([&](Element& e) {
        if (e.attributeOr(u"id") == target || e.attributeOr(u"name") == target) attachHandler(e.handlers(), event, handler);
      });
    }
  }
}

namespace {

// Whether an address's script has no effect at all: empty, or only `void 0` (javascript:;,
// javascript:void(0), the links that only carry an onclick). Nothing is then compiled or run.
bool scriptDoesNothing(std::u16string_view code) {
  auto trimmable = [](char16_t c) { return c == u';' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!code.empty() && trimmable(code.front())) code.remove_prefix(1);
  while (!code.empty() && trimmable(code.back())) code.remove_suffix(1);
  return code.empty() || code == u"void(0)" || code == u"void 0" || code == u"void (0)";
}

}  // namespace

void Document::runScriptAddress(std::u16string_view address) {
  std::size_t colon = address.find(u':');
  if (colon == std::u16string_view::npos) return;
  std::u16string_view code = address.substr(colon + 1);
  std::string bytes;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == u'%' && i + 2 < code.size() && hexValue(code[i + 1]) >= 0 && hexValue(code[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(hexValue(code[i + 1]) * 16 + hexValue(code[i + 2])));
      i += 2;
    } else {
      bytes += wideToUtf8(code.substr(i, 1));
    }
  }
  std::u16string script = utf8ToWide(bytes);
  if (scriptDoesNothing(script)) return;
  if (ScriptEngine* engine = scripts()) engine->run(script, u"javascript: address");
}

Ref<Document> Document::load(const PageSource& source, DocumentHost* host, std::optional<PageOrigin> origin,
                             std::weak_ptr<DocumentContext> opener) {
  Ref<Document> document(new Document());
  DecodedPage page = decodePage(source.bytes, source.charset);
  document->address_ = utf8ToWide(source.address);
  document->origin_ = origin ? std::move(*origin) : PageOrigin::ofAddress(document->address_);
  document->charset_ = utf8ToWide(page.charset);
  document->fileSize_ = source.bytes.size();
  document->host_ = host;
  document->opener = std::move(opener);
  TagKinds made = parseDocumentInto(*document, page.utf8);
  // The mode comes from the parsed page (its compatibility meta); conditional comments are
  // then honoured for it, which takes a second parse when the page has any.
  document->documentMode_ = documentModeOf(*document, startsWithDoctype(page.utf8));
  if (hasConditionalComments(page.utf8)) {
    document->removeAllChildren();
    made = parseDocumentInto(*document, resolveConditionalComments(page.utf8, conditionalVersion(document->documentMode_)));
  }
  document->base_ = document->address_;
  if (made.has(TagKind::Base)) {
    document->forEachElement([&](Element& e) {
      if (e.kind() == TagKind::Base && e.hasAttribute(u"href") && document->base_ == document->address_)
        document->base_ = resolveAddress(document->address_, e.attributeOr(u"href"));
    });
  }
  if (made.has(TagKind::Frame) || made.has(TagKind::IFrame) || made.has(TagKind::Img))
    document->announceFrames(document.get());
  document->readyState_ = LoadingState::Loading;
  if (made.has(TagKind::Script)) document->startParsing();
  if (!document->parsing()) document->readyState_ = LoadingState::Complete;
  return document;
}

Ref<Document> Document::createEmpty(std::string address, DocumentHost* host) {
  static constexpr std::uint8_t kEmpty[] = {'<', 'h', 't', 'm', 'l', '>'};
  return load(PageSource{kEmpty, std::move(address), "utf-8"}, host);
}

Element* Document::documentElement() const {
  for (Node* n = firstChild(); n; n = n->nextSibling())
    if (auto* e = n->asElement()) return e;
  return nullptr;
}

Element* Document::head() const {
  Element* root = documentElement();
  for (Node* n = root ? root->firstChild() : nullptr; n; n = n->nextSibling())
    if (auto* e = n->asElement(); e && e->kind() == TagKind::Head) return e;
  return nullptr;
}

Element* Document::body() const {
  Element* root = documentElement();
  for (Node* n = root ? root->firstChild() : nullptr; n; n = n->nextSibling())
    if (auto* e = n->asElement(); e && (e->kind() == TagKind::Body || e->kind() == TagKind::FrameSet)) return e;
  return nullptr;
}

Element* Document::elementById(std::u16string_view id) const {
  for (Node* n = firstChild(); n; n = n->nextInScope(this))
    if (auto* e = n->asElement())
      if (const auto* value = e->attribute(u"id"); value && *value == id) return e;
  return nullptr;
}

std::u16string Document::resolve(std::u16string_view reference) const {
  constexpr std::size_t kRemembered = 4096;
  std::u16string key(reference);
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  if (resolved_.size() >= kRemembered) resolved_.clear();
  return resolved_.emplace(std::move(key), resolveAddress(base_, reference)).first->second;
}

Document* Document::parentDocument() const { return frameOwner_ ? frameOwner_->document() : nullptr; }

Ref<WindowObject> Document::window() {
  if (windowCache_) return Ref<WindowObject>(windowCache_);
  Ref<WindowObject> window = WindowObject::create(Ref<Document>(this), std::shared_ptr<DocumentContext>());
  windowCache_ = window.get();
  return window;
}

void Document::announceFrames(Node* scope) {
  if (!host_) return;
  std::vector<Ref<Element>> frames, images;
  for (Node* n = scope; n; n = n->nextInScope(scope)) {
    if (auto* e = n->asElement(); e && (e->kind() == TagKind::Frame || e->kind() == TagKind::IFrame))
      frames.emplace_back(e);
    else if (e && e->kind() == TagKind::Img && e->hasAttribute(u"src"))
      images.emplace_back(e);
  }
  // Images are fetched as they enter the page, as browsers do.
  for (auto& image : images) host_->loadImage(*this, *image, resolve(*image->attribute(u"src")));
  hadFrames_ = hadFrames_ || !frames.empty();
  for (auto& frame : frames) {
    const std::u16string* src = frame->attribute(u"src");
    host_->loadFrame(*this, *frame, src ? resolve(*src) : std::u16string());
  }
}

void announceInsertedFrames(Node* subtree) {
  if (Document* d = subtree ? subtree->document() : nullptr) d->announceFrames(subtree);
}

void Document::replaceTree(std::u16string_view markup) {
  removeAllChildren();
  activeElement = nullptr;
  parseDocumentInto(*this, resolveConditionalComments(wideToUtf8(markup), conditionalVersion(documentMode_)));
  announceFrames(this);
}

void Document::open() {
  endParsing();  // what the parser had not reached yet goes with the old tree
  streamOpen_ = true;
  written_.clear();
  replaceTree(u"");
}

void Document::write(std::u16string_view markup) {
  Node* parent = loadingScript_ && writeCursor_ && contains(loadingScript_) ? writeCursor_->parent() : nullptr;
  if (parent) {
    // At the parser's position: after the running script and what it wrote before.
    Element* holder = parent->asElement();
    std::vector<Ref<Node>> nodes = parseFragment(context(), holder ? holder->localName() : u"body", markup);
    Node* before = writeCursor_->nextSibling();
    for (auto& node : nodes) parent->insertBefore(node.get(), before);
    for (auto& node : nodes) announceInsertedFrames(node.get());
    if (!nodes.empty()) writeCursor_ = nodes.back();
    // What was written runs now: inline scripts before write returns, external ones before the
    // parser goes on.
    for (auto& node : nodes) {
      for (Node* n = node.get(); n; n = n->nextInScope(node.get())) {
        ScriptKind kind = scriptKind(*n);
        if (kind == ScriptKind::External && parse_) parse_->written.emplace_back(n->asElement());
      }
      runInlineScripts(node.get());
    }
    return;
  }
  if (!streamOpen_) open();
  written_ += markup;
  replaceTree(written_);
}

void Document::close() {
  bool wasOpen = streamOpen_;
  streamOpen_ = false;
  written_.clear();
  if (wasOpen) runInlineScripts(this);
}

}  // namespace trenmoor::html
