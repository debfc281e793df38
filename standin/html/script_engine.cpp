// The Duktape binding. Script objects wrap our dispatch objects: a wrapper is a script object
// whose prototype carries the members of the object's member table (properties as accessors,
// methods as functions), with a hidden pointer to a Binding that reaches the object. Collections,
// forms, selects and the document are wrapped in a proxy that also answers indexes and names
// (forms[0], document.login). Script values handed to our side become ScriptObjects.
//
// Duktape reports errors by long jumps: every call into script code goes through a protected
// call, so no jump crosses our frames.
#include "standin/html/script_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "duktape.h"
#include "standin/html/duktape_heap_reuse.h"
#include "standin/desktop/desktop.h"
#include "standin/html/collection.h"
#include "standin/html/conditional_compilation.h"
#include "standin/html/dom.h"
#include "standin/html/event_dispatch.h"
#include "standin/html/form_controls.h"
#include "standin/html/navigator_object.h"
#include "standin/html/object_members.h"
#include "standin/html/script_clock.h"
#include "standin/html/script_heap_memory.h"
#include "standin/html/script_heap_pool.h"
#include "standin/html/style_sheet.h"
#include "standin/html/window_object.h"
#include "standin/html/xml_http_request.h"

namespace trenmoor::html {

// Why a page's scripts were stopped for good.
enum class PageStop { None, Memory, Nodes, ProgramEnded };

namespace {

// A place in a circular list of bindings; a list's own entry is its head, so a binding leaves
// whichever list it is on without knowing it.
struct BindingLinks {
  BindingLinks() = default;
  BindingLinks(const BindingLinks&) = delete;
  BindingLinks& operator=(const BindingLinks&) = delete;
  BindingLinks* previous = this;
  BindingLinks* next = this;
};

}  // namespace

struct ScriptEngine::State {
  duk_context* ctx = nullptr;
  Document* document = nullptr;
  std::shared_ptr<DocumentContext> context;
  // Which of the pages the heap served is the current one: values handed to our side belong to
  // the page they came from. Changed on the page's thread only, when a page takes the heap and
  // when it leaves it.
  std::uint64_t page = 0;
  std::uint64_t nextReference = 1;
  int depth = 0;
  bool alive = true;
  // The heap's bytes in use, and while script code runs (guarded > 0) whether an allocation
  // was refused: past the cap, or after the time budget was spent.
  std::size_t heapBytes = 0;
  ScriptHeapMemory memory;
  int guarded = 0;
  bool refusedForMemory = false;
  bool refusedForTime = false;
  PageStop stop = PageStop::None;
  // The document's count of namings when the page's named elements were last made globals.
  std::uint64_t namedGlobalsStamp = ~std::uint64_t{0};
  // The program ended inside a host call made by script code: the scripts stop, and the end
  // is carried past the engine to whoever entered it.
  std::exception_ptr programEnd;
  // Every binding the page's objects hold, so that leaving the page can cut them all at once,
  // and the cut ones of pages left before, until their wrappers are finalized.
  BindingLinks bindings;
  BindingLinks cutBindings;
  // The heap's bytes after its last full collection.
  std::size_t heapBytesCollected = 0;
  // The stash's maps (script values handed out, wrappers, prototypes) once looked up: the
  // stash holds them, and a renewed heap gets new maps of values and wrappers.
  void* refsMap = nullptr;
  void* wrappersMap = nullptr;
  void* prototypesMap = nullptr;
  void* wrapperFinalizer = nullptr;  // one function finalizes every wrapper
  // Handlers loaded in this heap, by their number among the kept bytecode (HandlerBytecode): each
  // page gets a new function made from one, as from a compiled template. Held by the stash.
  std::unordered_map<std::uint64_t, void*> handlerTemplates;
  // What every page of the heap shares, as it was before the first page.
  duk::SharedRecord* shared = nullptr;
};

namespace {

using State = ScriptEngine::State;

// --- the page's heap: counted, capped while script code runs ------------------------------------

// Every allocation carries its size in front, so reallocation and freeing keep the count.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr std::size_t kLargeAllocation = 16 * 1024;

void* heapAllocate(void* udata, duk_size_t size) {
  auto& s = *static_cast<State*>(udata);
  if (s.guarded > 0) {
    if (s.heapBytes + size > ScriptEngine::kHeapCap) {
      s.refusedForMemory = true;
      return nullptr;
    }
    // Long native work (joins, concatenations of long strings) answers to the clock through its
    // large allocations; small ones (the error object itself) go on.
    if (size >= kLargeAllocation && trenmoorScriptTimedOut(udata)) {
      s.refusedForTime = true;
      return nullptr;
    }
  }
  auto* block = static_cast<unsigned char*>(s.memory.allocate(size + kHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  s.heapBytes += size;
  return block + kHeader;
}

void heapFree(void* udata, void* pointer) {
  if (!pointer) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  auto& s = *static_cast<State*>(udata);
  s.heapBytes -= size;
  s.memory.release(block, size + kHeader);
}

void* heapReallocate(void* udata, void* pointer, duk_size_t size) {
  if (!pointer) return heapAllocate(udata, size);
  if (size == 0) {
    heapFree(udata, pointer);
    return nullptr;
  }
  std::size_t old = 0;
  std::memcpy(&old, static_cast<unsigned char*>(pointer) - kHeader, sizeof old);
  if (size <= old) return pointer;  // shrinking keeps the block (and its count)
  void* grown = heapAllocate(udata, size);
  if (!grown) return nullptr;
  std::memcpy(grown, pointer, old);
  heapFree(udata, pointer);
  return grown;
}

// Whether the page's scripts may still run.
bool runs(const State& s) { return s.alive && s.stop == PageStop::None; }

// While it lives, script code runs: the heap's cap holds.
class Guarded {
 public:
  explicit Guarded(State& s) : s_(s) { ++s_.guarded; }
  ~Guarded() { --s_.guarded; }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

 private:
  State& s_;
};

// After a native call from script code: a spent budget or too many nodes end the script here,
// with no frame of ours left to unwind.
void checkAfterNativeCall(duk_context* ctx, State& s) {
  if (trenmoorScriptTimedOut(&s)) duk_error(ctx, DUK_ERR_RANGE_ERROR, "execution timeout");
  if (s.context->nodes > DocumentContext::kMaxNodes) {
    s.stop = PageStop::Nodes;
    duk_error(ctx, DUK_ERR_RANGE_ERROR, "too many nodes");
  }
}

constexpr const char* kBindingKey = DUK_HIDDEN_SYMBOL("b");
constexpr const char* kNameKey = DUK_HIDDEN_SYMBOL("n");

// --- texts: Duktape keeps strings as CESU-8 (each UTF-16 unit encoded on its own) -------------

void pushText(duk_context* ctx, std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  duk_push_lstring(ctx, bytes.data(), bytes.size());
}

std::u16string decodeText(const char* data, std::size_t size) {
  std::u16string out;
  out.reserve(size);
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  for (std::size_t i = 0; i < size;) {
    unsigned char b = byte(i);
    std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > size) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (byte(i + k) & 0x3F);
    i += length;
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(c > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(c));
    }
  }
  return out;
}

std::u16string textAt(duk_context* ctx, duk_idx_t index) {
  duk_size_t size = 0;
  const char* data = duk_get_lstring(ctx, index, &size);
  return data ? decodeText(data, size) : std::u16string();
}

State& stateOf(duk_context* ctx) {
  duk_memory_functions functions;
  duk_get_memory_functions(ctx, &functions);
  return *static_cast<State*>(functions.udata);
}

// Once the program has ended inside a host call, or the page was left, the engine's timeout
// check stops whatever script code of the heap is still running, however it catches errors.
bool mustStop(void* heapUserData) {
  const auto& s = *static_cast<State*>(heapUserData);
  return s.programEnd != nullptr || !s.alive;
}

// Every native function the scripts can reach runs through this: when the program ends inside
// it, the script is ended and the end is kept to be thrown again past the engine (which would
// otherwise turn it into a script error the page could catch).
template <duk_ret_t (*Function)(duk_context*)>
duk_ret_t hostCall(duk_context* ctx) {
  State& s = stateOf(ctx);
  if (!s.programEnd && s.alive) {
    try {
      return Function(ctx);
    } catch (const desktop::ProcessEnded&) {
      s.programEnd = std::current_exception();
      s.stop = PageStop::ProgramEnded;
    }
  }
  return duk_error(ctx, DUK_ERR_ERROR, "the program has ended");
}

// After the engine returns: a program end inside it goes on to the program's loop.
void passOnProgramEnd(const State& s) {
  if (s.programEnd) std::rethrow_exception(s.programEnd);
}

// --- bindings ---------------------------------------------------------------------------------

enum class BindingKind { Strong, Document, Window, Location, Collection };

// How a wrapper reaches its object. Document-bound objects are reached through the document's
// shared context, so no wrapper keeps a document alive. A binding is on its heap's list from
// when a wrapper takes it until the wrapper is finalized.
struct Binding : BindingLinks {
  BindingKind kind = BindingKind::Strong;
  const void* table = nullptr;  // the member table of the prototype (null: generic proxy)
  DispatchRef strong;
  std::shared_ptr<DocumentContext> weak;
  std::shared_ptr<DocumentContext> viewer;  // Window: the viewer it was reached through (null: its own)
  CollectionFilter filter = CollectionFilter::AllElements;
  std::u16string tag, key;

  DispatchRef target() const {
    if (kind == BindingKind::Strong) return strong;
    Document* d = weak ? weak->document : nullptr;
    if (!d) return {};
    switch (kind) {
      case BindingKind::Document: return DispatchRef(d);
      case BindingKind::Window:
        return viewer ? WindowObject::create(Ref<Document>(d), viewer).dispatch() : d->window().dispatch();
      case BindingKind::Location: return LocationObject::create(Ref<Document>(d)).dispatch();
      case BindingKind::Collection: return Collection::create(Ref<Node>(d), filter, tag, key).dispatch();
      case BindingKind::Strong: break;
    }
    return {};
  }
};

void unlink(BindingLinks& links) {
  links.previous->next = links.next;
  links.next->previous = links.previous;
  links.previous = links.next = &links;
}

void linkAfter(BindingLinks& head, BindingLinks& links) {
  links.next = head.next;
  links.previous = &head;
  head.next->previous = &links;
  head.next = &links;
}

// Moves every entry of `from` to the front of `to`.
void spliceAll(BindingLinks& from, BindingLinks& to) {
  if (from.next == &from) return;
  BindingLinks* first = from.next;
  BindingLinks* last = from.previous;
  last->next = to.next;
  to.next->previous = last;
  to.next = first;
  first->previous = &to;
  from.previous = from.next = &from;
}

Binding* listBinding(State& s, Binding* binding) {
  linkAfter(s.bindings, *binding);
  return binding;
}

void deleteBinding(Binding* binding) {
  unlink(*binding);
  delete binding;
}

void deleteAll(BindingLinks& list) {
  while (list.next != &list) deleteBinding(static_cast<Binding*>(list.next));
}

Binding* bindingAt(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return nullptr;
  duk_get_prop_string(ctx, index, kBindingKey);
  void* pointer = duk_get_pointer(ctx, -1);
  duk_pop(ctx);
  return static_cast<Binding*>(pointer);
}

duk_ret_t finalizeWrapper(duk_context* ctx) {
  Binding* binding = bindingAt(ctx, 0);
  if (!binding) return 0;
  duk_push_pointer(ctx, nullptr);
  duk_put_prop_string(ctx, 0, kBindingKey);
  deleteBinding(binding);
  return 0;
}

// Pushes stash[name], creating it as an empty object.
void pushStashObject(duk_context* ctx, const char* name) {
  duk_push_heap_stash(ctx);
  if (!duk_get_prop_string(ctx, -1, name)) {
    duk_pop(ctx);
    duk_push_object(ctx);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, name);
  }
  duk_remove(ctx, -2);
}

// Pushes one of the stash's maps, looked up once (see State::refsMap).
void pushStashMap(State& s, void*& map, const char* name) {
  if (map) {
    duk_push_heapptr(s.ctx, map);
    return;
  }
  pushStashObject(s.ctx, name);
  map = duk_get_heapptr(s.ctx, -1);
}

void pushRefs(State& s) { pushStashMap(s, s.refsMap, "refs"); }
void pushWrappers(State& s) { pushStashMap(s, s.wrappersMap, "wrappers"); }

// `kind` and the pointer's hexadecimal digits: a key in the stash's maps.
std::string pointerKey(char kind, const void* pointer) {
  auto value = reinterpret_cast<std::uintptr_t>(pointer);
  char buffer[2 * sizeof value + 1];
  char* end = buffer + sizeof buffer;
  char* at = end;
  do {
    *--at = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  *--at = kind;
  return std::string(at, end);
}

void pushVariant(State& s, const Variant& value);
Variant variantAt(State& s, duk_idx_t index);
void recordError(State& s, duk_idx_t index, std::u16string_view source);

void defineNamedGlobals(State& s);

// While an entry runs: the document stays, the budget runs, the value stack is put back.
class Entry {
 public:
  explicit Entry(State& s) : keep_(s.document), s_(s), top_(duk_get_top(s.ctx)) {
    ++s_.depth;
    defineNamedGlobals(s_);
  }
  ~Entry() {
    duk_set_top(s_.ctx, top_);
    --s_.depth;
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

 private:
  Ref<Document> keep_;  // released last: the engine may go with the document
  State& s_;
  duk_idx_t top_;
  ScriptBudget budget_;
};

// --- script values on our side ------------------------------------------------------------------

// A script object or function handed to our side (a handler, an argument). It keeps the value
// alive in the engine's stash while it lives.
class ScriptObject final : public Dispatch {
 public:
  ScriptObject(const std::shared_ptr<State>& state, std::uint64_t id)
      : state_(state), page_(state ? state->page : 0), key_(pointerKey('r', reinterpret_cast<const void*>(id))) {}
  ~ScriptObject() override {
    auto state = this->state();
    if (!state || !state->alive) return;
    duk_context* ctx = state->ctx;
    pushRefs(*state);
    duk_del_prop_string(ctx, -1, key_.c_str());
    duk_pop(ctx);
  }

  // The engine of the page the value came from, while it serves that page.
  std::shared_ptr<State> state() const {
    auto state = state_.lock();
    return state && state->page == page_ ? state : nullptr;
  }
  bool belongsTo(const State& s) const {
    auto state = this->state();
    return state.get() == &s;
  }
  void push(State& s) const {
    pushRefs(s);
    duk_get_prop_string(s.ctx, -1, key_.c_str());
    duk_remove(s.ctx, -2);
  }

  bool call(Dispatch* self, std::span<const Variant> arguments, Variant& result, std::u16string_view source) {
    auto state = this->state();
    if (!state || !runs(*state)) return false;
    State& s = *state;
    Entry entry(s);
    push(s);
    if (!duk_is_callable(s.ctx, -1)) return false;
    if (self) pushVariant(s, Variant(DispatchRef(self)));
    else duk_push_undefined(s.ctx);
    for (const auto& argument : arguments) pushVariant(s, argument);
    bool ok = false;
    {
      Guarded guard(s);
      ok = duk_pcall_method(s.ctx, static_cast<duk_idx_t>(arguments.size())) == DUK_EXEC_SUCCESS;
    }
    passOnProgramEnd(s);
    if (!ok) {
      recordError(s, -1, source);
      return false;
    }
    result = variantAt(s, -1);
    return true;
  }

  bool getMember(std::u16string_view name, Variant& result) override {
    return property(name, nullptr, &result);
  }
  bool putMember(std::u16string_view name, const Variant& value) override { return property(name, &value, nullptr); }
  bool invoke(std::u16string_view name, std::span<const Variant> arguments, Variant& result) override {
    if (name.empty()) return call(nullptr, arguments, result, u"a function called by the host");
    auto state = this->state();
    if (!state || !runs(*state)) return false;
    Variant method;
    if (!getMember(name, method)) return false;
    auto* function = dynamic_cast<ScriptObject*>(method.object() ? method.object()->get() : nullptr);
    return function && function->call(this, arguments, result, u"a method called by the host");
  }

 private:
  struct PropertyAccess {
    std::string name;
    bool write;
  };
  static duk_ret_t access(duk_context* ctx, void* udata) {
    auto* a = static_cast<PropertyAccess*>(udata);
    // [object value?]
    if (a->write) {
      duk_put_prop_lstring(ctx, -2, a->name.data(), a->name.size());
      return 0;
    }
    duk_get_prop_lstring(ctx, -1, a->name.data(), a->name.size());
    return 1;
  }
  bool property(std::u16string_view name, const Variant* value, Variant* result) {
    auto state = this->state();
    if (!state || !runs(*state)) return false;
    State& s = *state;
    Entry entry(s);
    push(s);
    if (!duk_is_object(s.ctx, -1)) return false;
    PropertyAccess a{std::string(), value != nullptr};
    pushText(s.ctx, name);
    duk_size_t size = 0;
    const char* data = duk_get_lstring(s.ctx, -1, &size);
    a.name.assign(data, size);
    duk_pop(s.ctx);
    if (value) pushVariant(s, *value);
    bool ok = false;
    {
      Guarded guard(s);
      ok = duk_safe_call(s.ctx, access, &a, value ? 2 : 1, 1) == DUK_EXEC_SUCCESS;
    }
    passOnProgramEnd(s);
    if (!ok) {
      recordError(s, -1, u"a property read by the host");
      return false;
    }
    if (value) return true;
    if (duk_is_undefined(s.ctx, -1)) return false;
    *result = variantAt(s, -1);
    return true;
  }

  std::weak_ptr<State> state_;
  std::uint64_t page_;
  std::string key_;
};

std::shared_ptr<State> sharedState(State& s);

DispatchRef exportObject(State& s, duk_idx_t index) {
  index = duk_normalize_index(s.ctx, index);
  std::uint64_t id = s.nextReference++;
  auto object = DispatchRef(new ScriptObject(sharedState(s), id));
  pushRefs(s);
  duk_dup(s.ctx, index);
  duk_put_prop_string(s.ctx, -2, pointerKey('r', reinterpret_cast<const void*>(id)).c_str());
  duk_pop(s.ctx);
  return object;
}

// --- members of our objects as script properties ----------------------------------------------

// Visits every member table a wrapper can have.
void forEachMemberTable(auto&& visit) {
  visit(WindowObject::members());
  visit(documentMembers());
  visit(characterNodeMembers());
  visit(fragmentNodeMembers());
  for (int kind = 0; kind <= static_cast<int>(TagKind::Object); ++kind) visit(elementMembers(static_cast<TagKind>(kind)));
  visit(LocationObject::members());
  visit(Collection::members());
  visit(StyleObject::members());
  visit(XmlHttpRequest::members());
  visit(EventObject::members());
  visit(StyleSheet::members());
  visit(NavigatorObject::members());
  visit(CurrentStyle::members());
}

// A member's function names its member by its 16-bit magic: the number of its table among every
// member table (numbered once, the same for every heap) and its index in the table.
constexpr unsigned kMemberIndexBits = 10;
constexpr std::size_t kMostTables = std::size_t{1} << (16 - kMemberIndexBits);
constexpr std::size_t kMostMembers = std::size_t{1} << kMemberIndexBits;

const std::vector<const void*>& numberedTables() {
  static const std::vector<const void*> tables = [] {
    std::vector<const void*> all;
    forEachMemberTable([&](const auto& table) {
      if (std::find(all.begin(), all.end(), &table) != all.end()) return;
      if (table.members().size() > kMostMembers) {
        std::fprintf(stderr, "script engine: a member table has more than %zu members\n", kMostMembers);
        std::abort();
      }
      all.push_back(&table);
    });
    if (all.size() > kMostTables) {
      std::fprintf(stderr, "script engine: more than %zu member tables\n", kMostTables);
      std::abort();
    }
    return all;
  }();
  return tables;
}

std::size_t tableNumber(const void* table) {
  const auto& tables = numberedTables();
  return static_cast<std::size_t>(std::find(tables.begin(), tables.end(), table) - tables.begin());
}

duk_int_t memberMagic(std::size_t tableNumber, std::size_t index) {
  return static_cast<duk_int_t>(static_cast<std::int16_t>(static_cast<std::uint16_t>((tableNumber << kMemberIndexBits) | index)));
}

std::size_t currentMagic(duk_context* ctx) { return static_cast<std::uint16_t>(duk_get_current_magic(ctx)); }

const void* currentTable(duk_context* ctx) { return numberedTables()[currentMagic(ctx) >> kMemberIndexBits]; }

// The object `this` wraps, when its members come from `table`. A function called without an
// object (alert(...)) acts on the page's own window.
template <typename Self>
Self* selfOf(duk_context* ctx, const void* table, DispatchRef& hold) {
  duk_push_this(ctx);
  if (!duk_is_object(ctx, -1)) {
    duk_pop(ctx);
    duk_push_global_object(ctx);
  }
  Binding* binding = bindingAt(ctx, -1);
  duk_pop(ctx);
  if (!binding || binding->table != table) return nullptr;
  hold = binding->target();
  return static_cast<Self*>(hold.get());
}

template <typename Self>
const Member<Self>& currentMember(duk_context* ctx, const void* table) {
  const std::size_t index = currentMagic(ctx) & (kMostMembers - 1);
  return static_cast<const MemberTable<Self>*>(table)->members()[index];
}

template <typename Self>
duk_ret_t readMember(duk_context* ctx) {
  const void* table = currentTable(ctx);
  DispatchRef hold;
  Self* self = selfOf<Self>(ctx, table, hold);
  if (!self) return 0;
  Variant result;
  if (!currentMember<Self>(ctx, table).get(*self, result)) result = Variant();
  pushVariant(stateOf(ctx), result);
  checkAfterNativeCall(ctx, stateOf(ctx));
  return 1;
}

template <typename Self>
duk_ret_t writeMember(duk_context* ctx) {
  const void* table = currentTable(ctx);
  DispatchRef hold;
  Self* self = selfOf<Self>(ctx, table, hold);
  if (!self) return 0;
  Variant value = variantAt(stateOf(ctx), 0);
  writeMemberValue(*self, currentMember<Self>(ctx, table), value);
  checkAfterNativeCall(ctx, stateOf(ctx));
  return 0;
}

template <typename Self>
duk_ret_t callMember(duk_context* ctx) {
  const void* table = currentTable(ctx);
  DispatchRef hold;
  Self* self = selfOf<Self>(ctx, table, hold);
  if (!self) return 0;
  State& s = stateOf(ctx);
  std::vector<Variant> arguments;
  duk_idx_t count = duk_get_top(ctx);
  arguments.reserve(static_cast<std::size_t>(count));
  for (duk_idx_t i = 0; i < count; ++i) arguments.push_back(variantAt(s, i));
  Variant result;
  if (!currentMember<Self>(ctx, table).call(*self, arguments, result)) result = Variant();
  pushVariant(s, result);
  checkAfterNativeCall(ctx, s);
  return 1;
}

void setFunctionTable(duk_context* ctx, std::size_t tableNumber, std::size_t index) {
  duk_set_magic(ctx, -1, memberMagic(tableNumber, index));
}

// Pushes the prototype of objects whose members come from `table`, made once per engine.
template <typename Self>
void pushPrototype(State& s, const MemberTable<Self>& table) {
  duk_context* ctx = s.ctx;
  pushStashMap(s, s.prototypesMap, "prototypes");
  std::string key = pointerKey('p', &table);
  if (duk_get_prop_string(ctx, -1, key.c_str())) {
    duk_remove(ctx, -2);
    return;
  }
  duk_pop(ctx);
  duk_push_object(ctx);
  duk_idx_t prototype = duk_get_top_index(ctx);
  const std::size_t number = tableNumber(&table);
  auto members = table.members();
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member<Self>& m = members[i];
    std::string name(m.name);
    if (m.call) {
      duk_push_c_function(ctx, hostCall<callMember<Self>>, DUK_VARARGS);
      setFunctionTable(ctx, number, i);
      duk_put_prop_lstring(ctx, prototype, name.data(), name.size());
      continue;
    }
    duk_uint_t flags = DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_SET_ENUMERABLE | DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER;
    duk_push_lstring(ctx, name.data(), name.size());
    duk_push_c_function(ctx, hostCall<readMember<Self>>, 0);
    setFunctionTable(ctx, number, i);
    if (m.put) {
      duk_push_c_function(ctx, hostCall<writeMember<Self>>, 1);
      setFunctionTable(ctx, number, i);
    } else {
      duk_push_undefined(ctx);
    }
    duk_def_prop(ctx, prototype, flags);
  }
  duk_dup_top(ctx);
  duk_put_prop_string(ctx, -3, key.c_str());
  duk_remove(ctx, -2);
}

// --- proxies: indexes and names, and objects without a member table -----------------------------

bool arrayIndex(std::u16string_view key, double& index) {
  if (key.empty() || key.size() > 9) return false;
  double value = 0;
  for (char16_t c : key) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  if (key.size() > 1 && key.front() == u'0') return false;
  index = value;
  return true;
}

// get(target, key, receiver): members first, then items by index or name (undefined when none).
// A callable target's own function properties (length) give way to the object's members.
duk_ret_t namedGet(duk_context* ctx) {
  if (duk_is_function(ctx, 0) && duk_is_string(ctx, 1) && !duk_is_symbol(ctx, 1)) {
    Binding* binding = bindingAt(ctx, 0);
    DispatchRef target = binding ? binding->target() : DispatchRef();
    Variant member;
    if (target && target->getMember(textAt(ctx, 1), member)) {
      pushVariant(stateOf(ctx), member);
      return 1;
    }
  }
  duk_dup(ctx, 1);
  if (duk_is_symbol(ctx, 1) || duk_has_prop(ctx, 0)) {
    duk_dup(ctx, 1);
    duk_get_prop(ctx, 0);
    return 1;
  }
  Binding* binding = bindingAt(ctx, 0);
  if (!binding) return 0;
  if (duk_is_number(ctx, 1)) duk_to_string(ctx, 1);  // the engine may hand an index over as a number
  if (!duk_is_string(ctx, 1)) return 0;
  State& s = stateOf(ctx);
  DispatchRef target = binding->target();
  if (!target) return 0;
  std::u16string key = textAt(ctx, 1);
  Variant result;
  if (auto* document = dynamic_cast<Document*>(target.get())) {
    Element* named = Collection::create(Ref<Node>(document), CollectionFilter::Forms)->named(key);
    if (!named) named = Collection::create(Ref<Node>(document), CollectionFilter::Images)->named(key);
    result = objectResult(named);
  } else {
    double index = 0;
    Variant argument = arrayIndex(key, index) ? Variant(index) : Variant(key);
    if (!target->invoke(u"item", std::span<const Variant>(&argument, 1), result)) result = Variant();
  }
  if (result.isEmpty()) return 0;
  pushVariant(s, result);
  return 1;
}

duk_ret_t genericMethod(duk_context* ctx) {
  duk_push_this(ctx);
  Binding* binding = bindingAt(ctx, -1);
  duk_pop(ctx);
  if (!binding) return 0;
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, kNameKey);
  std::u16string name = textAt(ctx, -1);
  duk_pop_2(ctx);
  State& s = stateOf(ctx);
  DispatchRef target = binding->target();
  if (!target) return 0;
  std::vector<Variant> arguments;
  duk_idx_t count = duk_get_top(ctx);
  for (duk_idx_t i = 0; i < count; ++i) arguments.push_back(variantAt(s, i));
  Variant result;
  if (!target->invoke(name, arguments, result)) return 0;
  pushVariant(s, result);
  checkAfterNativeCall(ctx, s);
  return 1;
}

// Objects without a table: a property read asks getMember, else gives a method that invokes.
duk_ret_t genericGet(duk_context* ctx) {
  Binding* binding = bindingAt(ctx, 0);
  if (duk_is_number(ctx, 1)) duk_to_string(ctx, 1);  // an index may come as a number
  if (!binding || !duk_is_string(ctx, 1) || duk_is_symbol(ctx, 1)) return 0;
  DispatchRef target = binding->target();
  if (!target) return 0;
  std::u16string name = textAt(ctx, 1);
  Variant result;
  if (target->getMember(name, result)) {
    pushVariant(stateOf(ctx), result);
    return 1;
  }
  duk_push_c_function(ctx, hostCall<genericMethod>, DUK_VARARGS);
  duk_dup(ctx, 1);
  duk_put_prop_string(ctx, -2, kNameKey);
  return 1;
}

duk_ret_t genericSet(duk_context* ctx) {
  Binding* binding = bindingAt(ctx, 0);
  if (binding && duk_is_string(ctx, 1) && !duk_is_symbol(ctx, 1)) {
    DispatchRef target = binding->target();
    if (target) target->putMember(textAt(ctx, 1), variantAt(stateOf(ctx), 2));
  }
  duk_push_true(ctx);
  return 1;
}

enum class ProxyKind { None, Named, Generic };

void pushProxyHandler(duk_context* ctx, ProxyKind kind) {
  const char* name = kind == ProxyKind::Named ? "namedHandler" : "genericHandler";
  duk_push_heap_stash(ctx);
  if (duk_get_prop_string(ctx, -1, name)) {
    duk_remove(ctx, -2);
    return;
  }
  duk_pop(ctx);
  duk_push_object(ctx);
  if (kind == ProxyKind::Named) {
    duk_push_c_function(ctx, hostCall<namedGet>, 3);
    duk_put_prop_string(ctx, -2, "get");
  } else {
    duk_push_c_function(ctx, hostCall<genericGet>, 3);
    duk_put_prop_string(ctx, -2, "get");
    duk_push_c_function(ctx, hostCall<genericSet>, 4);
    duk_put_prop_string(ctx, -2, "set");
  }
  duk_dup_top(ctx);
  duk_put_prop_string(ctx, -3, name);
  duk_remove(ctx, -2);
}

// --- wrapping ------------------------------------------------------------------------------------

struct WrapPlan {
  std::unique_ptr<Binding> binding = std::make_unique<Binding>();
  std::string identity;  // empty: a new wrapper each time
  ProxyKind proxy = ProxyKind::None;
  bool callable = false;  // calling the wrapper calls the object's item (collections)
};

// A collection called as a function: collection(index or name[, index]) is its item(...).
duk_ret_t callItem(duk_context* ctx) {
  duk_push_current_function(ctx);
  Binding* binding = bindingAt(ctx, -1);
  duk_pop(ctx);
  DispatchRef target = binding ? binding->target() : DispatchRef();
  if (!target) return 0;
  State& s = stateOf(ctx);
  std::vector<Variant> arguments;
  duk_idx_t count = duk_get_top(ctx);
  for (duk_idx_t i = 0; i < count; ++i) arguments.push_back(variantAt(s, i));
  Variant result;
  if (!target->invoke(u"item", arguments, result)) return 0;
  pushVariant(s, result);
  checkAfterNativeCall(ctx, s);
  return 1;
}

template <typename Self>
void pushWrapper(State& s, WrapPlan plan, const MemberTable<Self>* table) {
  duk_context* ctx = s.ctx;
  if (!plan.identity.empty()) {
    pushWrappers(s);
    if (duk_get_prop_string(ctx, -1, plan.identity.c_str())) {
      duk_remove(ctx, -2);
      return;
    }
    duk_pop_2(ctx);
  }
  if (plan.callable) duk_push_c_function(ctx, hostCall<callItem>, DUK_VARARGS);
  else duk_push_object(ctx);
  if (table) {
    pushPrototype(s, *table);
    duk_set_prototype(ctx, -2);
  }
  plan.binding->table = table;
  duk_push_pointer(ctx, listBinding(s, plan.binding.release()));
  duk_put_prop_string(ctx, -2, kBindingKey);
  duk_push_heapptr(ctx, s.wrapperFinalizer);
  duk_set_finalizer(ctx, -2);
  if (plan.proxy != ProxyKind::None) {
    pushProxyHandler(ctx, plan.proxy);
    duk_push_proxy(ctx, 0);
  }
  if (!plan.identity.empty()) {
    pushWrappers(s);
    duk_dup(ctx, -2);
    duk_put_prop_string(ctx, -2, plan.identity.c_str());
    duk_pop(ctx);
  }
}

bool hasWrapper(State& s, const std::string& identity) {
  pushWrappers(s);
  bool has = duk_has_prop_string(s.ctx, -1, identity.c_str());
  duk_pop(s.ctx);
  return has;
}

// In the classic modes an element's attributes are also properties of its script object
// (<div test="a"> gives div.test): those that are no member are set on a new wrapper.
void defineAttributeProperties(State& s, Element& element, const MemberTable<Element>& table) {
  Document* d = element.document();
  if (!d || !d->classicMode()) return;
  for (const auto& a : element.attributes()) {
    if (table.find(a.name)) continue;
    pushText(s.ctx, a.value);
    pushText(s.ctx, a.name);
    duk_size_t size = 0;
    const char* name = duk_get_lstring(s.ctx, -1, &size);
    std::string key(name, size);
    duk_pop(s.ctx);
    duk_put_prop_lstring(s.ctx, -2, key.data(), key.size());
  }
}

void pushObject(State& s, const DispatchRef& object) {
  duk_context* ctx = s.ctx;
  Dispatch* o = object.get();
  if (!o) {
    duk_push_null(ctx);
    return;
  }
  if (auto* exported = dynamic_cast<ScriptObject*>(o); exported && exported->belongsTo(s)) {
    exported->push(s);
    return;
  }
  WrapPlan plan;
  Binding& b = *plan.binding;
  if (auto* node = dynamic_cast<Node*>(o)) {
    if (node->nodeType() == NodeType::Document) {
      b.kind = BindingKind::Document;
      b.weak = node->context();
      plan.identity = pointerKey('d', b.weak.get());
      plan.proxy = ProxyKind::Named;
      return pushWrapper(s, std::move(plan), &documentMembers());
    }
    b.strong = object;
    plan.identity = pointerKey('n', node);
    if (auto* element = node->asElement()) {
      TagKind kind = element->kind();
      if (kind == TagKind::Form || kind == TagKind::Select) plan.proxy = ProxyKind::Named;
      bool fresh = !hasWrapper(s, plan.identity);
      pushWrapper(s, std::move(plan), &elementMembers(kind));
      if (fresh) defineAttributeProperties(s, *element, elementMembers(kind));
      return;
    }
    if (node->nodeType() == NodeType::Fragment) return pushWrapper(s, std::move(plan), &fragmentNodeMembers());
    return pushWrapper(s, std::move(plan), &characterNodeMembers());
  }
  if (auto* window = dynamic_cast<WindowObject*>(o)) {
    Document* d = window->document();
    if (d && d == s.document && window->visibleDocument()) {
      duk_push_global_object(ctx);
      return;
    }
    if (d && !window->slot()) {
      b.kind = BindingKind::Window;
      b.weak = d->context();
      b.viewer = window->viewer();
      plan.identity = pointerKey('w', b.weak.get()) + pointerKey('v', b.viewer.get());
    } else {
      b.strong = object;
    }
    return pushWrapper(s, std::move(plan), &WindowObject::members());
  }
  if (auto* location = dynamic_cast<LocationObject*>(o)) {
    b.kind = BindingKind::Location;
    b.weak = location->document().context();
    plan.identity = pointerKey('l', b.weak.get());
    return pushWrapper(s, std::move(plan), &LocationObject::members());
  }
  if (auto* collection = dynamic_cast<Collection*>(o)) {
    plan.proxy = ProxyKind::Named;
    plan.callable = true;
    if (collection->root()->nodeType() == NodeType::Document) {
      b.kind = BindingKind::Collection;
      b.weak = collection->root()->context();
      b.filter = collection->filter();
      b.tag = collection->tag();
      b.key = collection->key();
    } else {
      b.strong = object;
    }
    return pushWrapper(s, std::move(plan), &Collection::members());
  }
  b.strong = object;
  if (dynamic_cast<StyleObject*>(o)) {
    plan.identity = pointerKey('s', o);
    return pushWrapper(s, std::move(plan), &StyleObject::members());
  }
  if (dynamic_cast<XmlHttpRequest*>(o)) {
    plan.identity = pointerKey('q', o);
    return pushWrapper(s, std::move(plan), &XmlHttpRequest::members());
  }
  if (dynamic_cast<EventObject*>(o)) return pushWrapper(s, std::move(plan), &EventObject::members());
  if (dynamic_cast<StyleSheet*>(o)) return pushWrapper(s, std::move(plan), &StyleSheet::members());
  if (dynamic_cast<NavigatorObject*>(o)) return pushWrapper(s, std::move(plan), &NavigatorObject::members());
  if (dynamic_cast<CurrentStyle*>(o)) return pushWrapper(s, std::move(plan), &CurrentStyle::members());
  plan.proxy = ProxyKind::Generic;
  pushWrapper<Element>(s, std::move(plan), nullptr);
}

void pushVariant(State& s, const Variant& value) {
  duk_context* ctx = s.ctx;
  switch (value.kind()) {
    case Variant::Kind::Empty: duk_push_null(ctx); return;
    case Variant::Kind::Logical: duk_push_boolean(ctx, *value.logical()); return;
    case Variant::Kind::Integer: duk_push_int(ctx, *value.integer()); return;
    case Variant::Kind::Real: duk_push_number(ctx, *value.real()); return;
    case Variant::Kind::String: pushText(ctx, *value.string()); return;
    case Variant::Kind::Object: pushObject(s, *value.object()); return;
  }
  duk_push_undefined(ctx);
}

Variant variantAt(State& s, duk_idx_t index) {
  duk_context* ctx = s.ctx;
  switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_BOOLEAN: return Variant(duk_get_boolean(ctx, index) != 0);
    case DUK_TYPE_NUMBER: {
      double number = duk_get_number(ctx, index);
      if (std::trunc(number) == number && number >= -2147483648.0 && number <= 2147483647.0 &&
          !(number == 0 && std::signbit(number)))
        return Variant(static_cast<std::int32_t>(number));
      return Variant(number);
    }
    case DUK_TYPE_STRING: return Variant(textAt(ctx, index));
    case DUK_TYPE_OBJECT:
      if (Binding* binding = bindingAt(ctx, index)) return Variant(binding->target());
      return Variant(exportObject(s, index));
    default: return Variant();
  }
}

void recordError(State& s, duk_idx_t index, std::u16string_view source) {
  // The heap stays as a script past the cap left it until the page goes; nothing more runs.
  if (std::exchange(s.refusedForMemory, false) && !s.refusedForTime) s.stop = PageStop::Memory;
  std::u16string message;
  if (std::exchange(s.refusedForTime, false)) message = u"execution timeout: ";
  if (s.stop == PageStop::Memory) message = u"the page's scripts were stopped: their memory passed its cap; ";
  if (s.stop == PageStop::Nodes) message = u"the page's scripts were stopped: they made too many nodes; ";
  {
    ScriptClockPause pause;  // the message of a spent budget must still be read
    duk_dup(s.ctx, index);
    duk_safe_to_string(s.ctx, -1);
    message += textAt(s.ctx, -1);
    duk_pop(s.ctx);
  }
  s.document->recordScriptError({std::move(message), std::u16string(source)});
}


// --- elements as globals of the window -------------------------------------------------------------
// An element with an id or name is a global of its page's scripts (divid, window.divid), unless a
// global of that name exists: an accessor that finds the element(s) when read (undefined once they
// are gone); a script's assignment replaces it with a plain global. Every such global has the same
// getter and setter, made with the heap: the engine passes them the property's name.

constexpr const char* kNamedGetterKey = DUK_HIDDEN_SYMBOL("namedGet");
constexpr const char* kNamedSetterKey = DUK_HIDDEN_SYMBOL("namedSet");

// (name) -> the element(s) of that name
duk_ret_t namedGlobalGet(duk_context* ctx) {
  if (!duk_is_string(ctx, 0) || duk_is_symbol(ctx, 0)) return 0;
  std::u16string name = textAt(ctx, 0);
  State& s = stateOf(ctx);
  Document* d = s.context->document;
  if (!d) return 0;
  Variant result;
  Ref<Node> root(d);
  if (Element* frame = Collection::create(root, CollectionFilter::Frames)->named(name))
    result = Collection::create(root, CollectionFilter::Frames)->itemObject(frame);
  if (result.isEmpty()) {
    Variant argument(name);
    Collection::create(root, CollectionFilter::AllElements)->invoke(u"item", std::span<const Variant>(&argument, 1), result);
  }
  if (result.isEmpty()) return 0;
  pushVariant(s, result);
  return 1;
}

// (value, name)
duk_ret_t namedGlobalSet(duk_context* ctx) {
  if (!duk_is_string(ctx, 1) || duk_is_symbol(ctx, 1)) return 0;
  duk_push_global_object(ctx);
  duk_dup(ctx, 1);
  duk_dup(ctx, 0);
  duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_SET_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE);
  return 0;
}

constexpr const char* kWrapperFinalizerKey = DUK_HIDDEN_SYMBOL("finalizer");

// Made once per heap, among what every page shares.
void prepareWrapperFinalizer(State& s) {
  duk_push_heap_stash(s.ctx);
  duk_push_c_function(s.ctx, finalizeWrapper, 2);
  s.wrapperFinalizer = duk_get_heapptr(s.ctx, -1);
  duk_put_prop_string(s.ctx, -2, kWrapperFinalizerKey);
  duk_pop(s.ctx);
}

// Made once per heap, among what every page shares.
void prepareNamedGlobalAccessors(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_push_c_function(ctx, hostCall<namedGlobalGet>, 1);
  duk_put_prop_string(ctx, -2, kNamedGetterKey);
  duk_push_c_function(ctx, hostCall<namedGlobalSet>, 2);
  duk_put_prop_string(ctx, -2, kNamedSetterKey);
  duk_pop(ctx);
}

// [... global getter setter]
void defineNamedGlobal(duk_context* ctx, duk_idx_t global, std::u16string_view name) {
  pushText(ctx, name);
  if (duk_has_prop(ctx, global)) return;  // consumed the key
  pushText(ctx, name);
  duk_dup(ctx, global + 1);
  duk_dup(ctx, global + 2);
  duk_def_prop(ctx, global, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_CONFIGURABLE);
}

void defineNamedGlobals(State& s) {
  Document* d = s.context->document;
  if (!d || !s.alive || s.namedGlobalsStamp == s.context->namings) return;
  s.namedGlobalsStamp = s.context->namings;
  duk_context* ctx = s.ctx;
  duk_push_global_object(ctx);
  duk_idx_t global = duk_get_top_index(ctx);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kNamedGetterKey);
  duk_get_prop_string(ctx, -2, kNamedSetterKey);
  duk_remove(ctx, -3);
  d->forEachElement([&](Element& e) {
    for (std::u16string_view attribute : {u"id", u"name"})
      if (const std::u16string* name = e.attribute(attribute); name && !name->empty()) defineNamedGlobal(ctx, global, *name);
  });
  duk_pop_3(ctx);
}

// --- globals ---------------------------------------------------------------------------------------

duk_ret_t constructRequest(duk_context* ctx) {
  State& s = stateOf(ctx);
  pushObject(s, XmlHttpRequest::create(*s.document).dispatch());
  return 1;
}

// new Image(width, height): an img element of the page, not yet in the tree.
duk_ret_t constructImage(duk_context* ctx) {
  State& s = stateOf(ctx);
  Ref<Element> image = Element::create(s.context, u"img");
  if (duk_is_number(ctx, 0)) image->setAttribute(u"width", Variant(duk_get_number(ctx, 0)).toString());
  if (duk_is_number(ctx, 1)) image->setAttribute(u"height", Variant(duk_get_number(ctx, 1)).toString());
  pushObject(s, image.dispatch());
  return 1;
}

// new Option(text, value, defaultSelected, selected): an option element, not yet in a select.
duk_ret_t constructOption(duk_context* ctx) {
  State& s = stateOf(ctx);
  const duk_idx_t count = duk_get_top(ctx);
  Ref<Element> option = Element::create(s.context, u"option");
  if (!duk_is_undefined(ctx, 0)) {
    duk_dup(ctx, 0);
    std::u16string text = textAt(ctx, duk_normalize_index(ctx, -1));
    if (!duk_is_string(ctx, 0)) {
      duk_to_string(ctx, -1);
      text = textAt(ctx, -1);
    }
    option->appendChild(CharacterNode::create(NodeType::Text, s.context, std::move(text)).get());
  }
  if (!duk_is_undefined(ctx, 1)) {
    duk_dup(ctx, 1);
    duk_to_string(ctx, -1);
    option->setAttribute(u"value", textAt(ctx, -1));
  }
  if (count > 2 && duk_to_boolean(ctx, 2)) option->setAttribute(u"selected", u"");
  if (count > 3 && duk_to_boolean(ctx, 3)) setSelected(*option, true);
  pushObject(s, option.dispatch());
  return 1;
}

// new ActiveXObject("Microsoft.XMLHTTP"): the request object under its older name.
duk_ret_t constructActiveX(duk_context* ctx) {
  std::u16string name = textAt(ctx, 0);
  bool request = false;
  for (std::size_t i = 0; i + 7 <= name.size(); ++i)
    request = request || memberNameEquals(name.substr(i, 7), "XMLHTTP");
  if (!request) return DUK_RET_ERROR;
  return constructRequest(ctx);
}

void fatal(void*, const char* message) {
  std::fprintf(stderr, "script engine: fatal error: %s\n", message ? message : "");
  std::abort();
}

std::shared_ptr<State> sharedState(State& s) {
  duk_push_heap_stash(s.ctx);
  duk_get_prop_string(s.ctx, -1, DUK_HIDDEN_SYMBOL("self"));
  auto* holder = static_cast<std::weak_ptr<State>*>(duk_get_pointer(s.ctx, -1));
  duk_pop_2(s.ctx);
  return holder ? holder->lock() : nullptr;
}

// --- the heap's lifetime: made ahead of need, renewed for page after page ----------------------

constexpr const char* kPristineGlobalKey = DUK_HIDDEN_SYMBOL("global");

// The global object every page's global starts as a copy of: the built-ins, the window's members
// on its prototype (so a top-level declaration such as function alert(){} replaces one for the
// page's scripts) and the constructors of the host. Kept in the stash, never a page's own.
void preparePristineGlobal(State& s) {
  duk_context* ctx = s.ctx;
  duk_push_global_object(ctx);
  pushPrototype(s, WindowObject::members());
  duk_set_prototype(ctx, -2);
  duk_push_c_function(ctx, hostCall<constructRequest>, 0);
  duk_put_prop_string(ctx, -2, "XMLHttpRequest");
  duk_push_c_function(ctx, hostCall<constructImage>, DUK_VARARGS);
  duk_put_prop_string(ctx, -2, "Image");
  duk_push_c_function(ctx, hostCall<constructOption>, DUK_VARARGS);
  duk_put_prop_string(ctx, -2, "Option");
  duk_push_c_function(ctx, hostCall<constructActiveX>, 1);
  duk_put_prop_string(ctx, -2, "ActiveXObject");
  // The engine's own object (finalizers, collection, ...) is not the page's: without it no code
  // of a page can run when its heap is freed.
  duk_del_prop_string(ctx, -1, "Duktape");
  duk_push_heap_stash(ctx);
  duk_dup(ctx, -2);
  duk_put_prop_string(ctx, -2, kPristineGlobalKey);
  duk_pop_2(ctx);
}

// The prototypes of every member table, made before the first page so that they are among what
// every page shares.
void prepareAllPrototypes(State& s) {
  forEachMemberTable([&](const auto& table) {
    pushPrototype(s, table);
    duk_pop(s.ctx);
  });
  for (ProxyKind kind : {ProxyKind::Named, ProxyKind::Generic}) {
    pushProxyHandler(s.ctx, kind);
    duk_pop(s.ctx);
  }
}

// Records what every page shares: the built-ins and, from the stash, the pristine global and
// the prototypes (the objects themselves, so that one made later shows as a change).
void recordShared(State& s) {
  duk_context* ctx = s.ctx;
  duk_push_object(ctx);
  duk_push_heap_stash(ctx);
  for (const char* name : {kPristineGlobalKey, "prototypes", "namedHandler", "genericHandler", kNamedGetterKey,
                           kNamedSetterKey, kWrapperFinalizerKey}) {
    duk_get_prop_string(ctx, -1, name);
    duk_put_prop_string(ctx, -3, name);
  }
  duk_pop(ctx);
  s.shared = duk::recordShared(ctx, -1);
  duk_pop(ctx);
}

// Gives the heap a global object of its own for the next page, a copy of the pristine one, whose
// binding reaches that page once the heap is given to it.
void installFreshGlobal(State& s) {
  duk_context* ctx = s.ctx;
  // The global object going has no finalizer: its binding goes with it.
  duk_push_global_object(ctx);
  if (Binding* old = bindingAt(ctx, -1)) {
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, -2, kBindingKey);
    deleteBinding(old);
  }
  duk_pop(ctx);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kPristineGlobalKey);
  duk::pushCopy(ctx, -1);
  auto* binding = listBinding(s, new Binding);
  binding->kind = BindingKind::Window;
  binding->table = &WindowObject::members();
  duk_push_pointer(ctx, binding);
  duk_put_prop_string(ctx, -2, kBindingKey);
  duk_set_global_object(ctx);
  duk_pop_2(ctx);
}

// A heap with its built-in objects, the window's members and every prototype, and nothing of any
// page. The engine keeps a weak pointer to its own state in the stash, for ScriptObjects it makes.
ScriptHeapPool::Heap makeHeap() {
  auto state = std::make_shared<State>();
  state->ctx = duk_create_heap(heapAllocate, heapReallocate, heapFree, state.get(), fatal);
  if (!state->ctx) return nullptr;
  duk_push_heap_stash(state->ctx);
  duk_push_pointer(state->ctx, new std::weak_ptr<State>(state));
  duk_put_prop_string(state->ctx, -2, DUK_HIDDEN_SYMBOL("self"));
  duk_pop(state->ctx);
  preparePristineGlobal(*state);
  prepareAllPrototypes(*state);
  prepareNamedGlobalAccessors(state->ctx);
  prepareWrapperFinalizer(*state);
  recordShared(*state);
  installFreshGlobal(*state);
  state->heapBytesCollected = state->heapBytes;
  return state;
}

// What pages leave behind in a cycle (a function and its scope's object) waits for a full
// collection, which walks every live object of the heap, so one runs once some megabytes of
// garbage may have gathered, not after every page.
constexpr std::size_t kGarbageBeforeCollection = std::size_t{4} << 20;

void collectWhenGarbageGrew(State& s) {
  if (s.heapBytes < s.heapBytesCollected + kGarbageBeforeCollection) return;
  duk_gc(s.ctx, 0);
  s.heapBytesCollected = s.heapBytes;
}

// A heap whose small blocks once took more than this is freed rather than kept for another page.
constexpr std::size_t kMostKeptChunkBytes = std::size_t{32} << 20;

// Readies a heap whose page was left (its bindings cut) for the next page, unless the page
// stopped it for good, is still inside it, changed anything every page shares, or left the heap
// holding much memory. The page's own objects become unreachable with its global object and the
// maps of its values and wrappers.

bool renewHeap(State& s) {
  if (s.stop != PageStop::None || s.programEnd || s.depth != 0 || !s.ctx) return false;
  if (s.memory.chunkBytes() > kMostKeptChunkBytes) return false;
  if (!duk::sharedUnchanged(s.ctx, s.shared)) return false;
  duk_context* ctx = s.ctx;
  duk_push_heap_stash(ctx);
  duk_del_prop_string(ctx, -1, "refs");
  duk_del_prop_string(ctx, -1, "wrappers");
  duk_pop(ctx);
  s.refsMap = s.wrappersMap = nullptr;
  installFreshGlobal(s);
  collectWhenGarbageGrew(s);
  s.alive = true;
  s.refusedForMemory = false;
  s.refusedForTime = false;
  s.namedGlobalsStamp = ~std::uint64_t{0};
  return true;
}

// Frees a heap whose bindings were cut: its finalizers delete their bindings and reach nothing else.
void freeHeap(ScriptHeapPool::Heap state) {
  State& s = *state;
  duk_push_heap_stash(s.ctx);
  duk_get_prop_string(s.ctx, -1, DUK_HIDDEN_SYMBOL("self"));
  auto* self = static_cast<std::weak_ptr<State>*>(duk_get_pointer(s.ctx, -1));
  duk_pop_2(s.ctx);
  duk_destroy_heap(s.ctx);
  s.ctx = nullptr;
  deleteAll(s.bindings);  // the global object's
  deleteAll(s.cutBindings);
  duk::freeRecord(s.shared);
  s.shared = nullptr;
  delete self;
}

// Left to the end of the process, as engines of documents that outlive static objects give their
// heaps back to it; its helper is stopped when the process exits, before the member tables it
// reads go (they are made first, so they go after).
ScriptHeapPool& heapPool() {
  static ScriptHeapPool* pool = [] {
    numberedTables();
    auto* made = new ScriptHeapPool(makeHeap, renewHeap, freeHeap);
    std::atexit([] { heapPool().stop(); });
    return made;
  }();
  return *pool;
}

// Lets go of every object of ours that the heap's wrappers hold: the page's objects go now,
// whenever the heap itself is renewed or freed.
void cutBindings(State& s) {
  std::vector<DispatchRef> released;
  std::vector<std::shared_ptr<DocumentContext>> contexts;
  for (BindingLinks* links = s.bindings.next; links != &s.bindings; links = links->next) {
    auto* b = static_cast<Binding*>(links);
    released.push_back(std::move(b->strong));
    contexts.push_back(std::move(b->weak));
    contexts.push_back(std::move(b->viewer));
  }
  contexts.push_back(std::move(s.context));
  s.document = nullptr;
  spliceAll(s.bindings, s.cutBindings);
}

// The heap's global object reaches the page from now on.
void bindToPage(State& s) {
  ++s.page;
  duk_push_global_object(s.ctx);
  if (Binding* global = bindingAt(s.ctx, -1)) global->weak = s.context;
  duk_pop(s.ctx);
}

// --- handlers compiled once ----------------------------------------------------------------------

// Handlers compiled before, kept as the engine's bytecode by their text and source: the pages of
// a site carry the same handlers page after page, and loading bytecode costs a fraction of
// compiling the text. A loaded function's scope is the global scope of the heap it is loaded in.
class HandlerBytecode {
 public:
  static constexpr std::size_t kMostBytes = std::size_t{4} << 20;

  struct Kept {
    std::uint64_t number = 0;  // 0: none kept
    std::string bytecode;
  };

  // The number of the handler kept under `key`, with its bytecode when `withBytecode`.
  Kept find(const std::u16string& key, bool withBytecode) {
    std::lock_guard lock(mutex_);
    auto found = code_.find(key);
    if (found == code_.end()) return {};
    return {found->second.number, withBytecode ? found->second.bytecode : std::string()};
  }
  // Forgets every handler when the kept ones would pass the bound (numbers are never reused).
  void keep(std::u16string key, std::string bytecode) {
    std::lock_guard lock(mutex_);
    const std::size_t size = key.size() * sizeof(char16_t) + bytecode.size();
    if (bytes_ + size > kMostBytes) {
      code_.clear();
      bytes_ = 0;
    }
    if (size > kMostBytes) return;
    bytes_ += size;
    code_.insert_or_assign(std::move(key), Kept{++lastNumber_, std::move(bytecode)});
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::u16string, Kept> code_;
  std::size_t bytes_ = 0;
  std::uint64_t lastNumber_ = 0;
};

HandlerBytecode& handlerBytecode() {
  static auto* kept = new HandlerBytecode;  // left to the end of the process, as the heap pool
  return *kept;
}

// Templates a heap keeps at most.
constexpr std::size_t kMostHandlerTemplates = 256;

// [template] -> [function]
duk_ret_t functionFromTemplate(duk_context* ctx, void*) {
  duk::pushClosure(ctx, -1);
  return 1;
}

// [bytecode] -> [function]: the handler loaded as this heap's template of handler `number`, and a
// function made from it. The template itself is never handed to a page.
duk_ret_t loadTemplate(duk_context* ctx, void* number) {
  duk_load_function(ctx);
  State& s = stateOf(ctx);
  if (s.handlerTemplates.size() < kMostHandlerTemplates) {
    pushStashObject(ctx, "handlerTemplates");
    duk_dup(ctx, -2);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(s.handlerTemplates.size()));
    duk_pop(ctx);
    s.handlerTemplates.emplace(*static_cast<const std::uint64_t*>(number), duk_get_heapptr(ctx, -1));
  }
  duk::pushClosure(ctx, -1);
  return 1;
}

// [function] -> [function]: its bytecode, kept under `key`.
void keepBytecode(duk_context* ctx, std::u16string key) {
  duk_dup_top(ctx);
  duk_dump_function(ctx);
  duk_size_t size = 0;
  const auto* data = static_cast<const char*>(duk_get_buffer(ctx, -1, &size));
  if (data) handlerBytecode().keep(std::move(key), std::string(data, size));
  duk_pop(ctx);
}

}  // namespace

ScriptEngine::ScriptEngine(Document& document) {
  static const bool stopCheckSet = (setScriptStopCheck(mustStop), true);
  (void)stopCheckSet;
  state_ = heapPool().take();
  if (!state_) {
    state_ = std::make_shared<State>();
    state_->alive = false;
  }
  state_->document = &document;
  state_->context = document.context();
  if (state_->ctx) bindToPage(*state_);
}

ScriptEngine::~ScriptEngine() {
  State& s = *state_;
  if (!s.ctx) return;
  s.alive = false;
  // Values of the page still held on our side no longer reach the heap from here on: the helper
  // thread renews it while they may still go, and it never changes the page number.
  ++s.page;
  cutBindings(s);
  heapPool().giveBack(std::move(state_));
}

bool ScriptEngine::running() const { return state_->depth > 0; }
std::size_t ScriptEngine::heapBytes() const { return state_->heapBytes; }
bool ScriptEngine::stopped() const { return state_->stop != PageStop::None; }

bool ScriptEngine::run(std::u16string_view code, std::u16string_view source) {
  State& s = *state_;
  if (!runs(s)) return false;
  std::optional<std::u16string> resolved = resolveConditionalCompilation(code);
  if (resolved) code = *resolved;
  bool done = false;
  {
    Entry entry(s);
    pushText(s.ctx, code);
    duk_size_t size = 0;
    const char* text = duk_get_lstring(s.ctx, -1, &size);
    pushText(s.ctx, source);
    bool ok = false;
    {
      Guarded guard(s);
      ok = duk_pcompile_lstring_filename(s.ctx, 0, text, size) == DUK_EXEC_SUCCESS &&
           duk_pcall(s.ctx, 0) == DUK_EXEC_SUCCESS;
    }
    passOnProgramEnd(s);
    if (!ok) {
      recordError(s, -1, source);
    } else {
      done = true;
    }
  }
  return done;
}

DispatchRef ScriptEngine::compileHandler(std::u16string_view body, std::u16string_view source) {
  State& s = *state_;
  if (!runs(s)) return {};
  std::optional<std::u16string> resolved = resolveConditionalCompilation(body);
  if (resolved) body = *resolved;
  DispatchRef function;
  {
    Entry entry(s);
    // The classic modes compile it without a parameter: `event` is then window.event.
    std::u16string code = s.document->classicMode() ? u"(function () {\n" : u"(function (event) {\n";
    code += body;
    code += u"\n})";
    std::u16string key = code;
    key += u'\0';
    key += source;
    HandlerBytecode::Kept kept = handlerBytecode().find(key, false);
    auto made = kept.number ? s.handlerTemplates.find(kept.number) : s.handlerTemplates.end();
    if (kept.number && made == s.handlerTemplates.end()) kept = handlerBytecode().find(key, true);
    bool ok = false;
    if (made != s.handlerTemplates.end()) {
      duk_push_heapptr(s.ctx, made->second);
      Guarded guard(s);
      ok = duk_safe_call(s.ctx, functionFromTemplate, nullptr, 1, 1) == DUK_EXEC_SUCCESS;
    } else if (!kept.bytecode.empty()) {
      std::memcpy(duk_push_fixed_buffer(s.ctx, kept.bytecode.size()), kept.bytecode.data(), kept.bytecode.size());
      Guarded guard(s);
      ok = duk_safe_call(s.ctx, loadTemplate, &kept.number, 1, 1) == DUK_EXEC_SUCCESS;
    } else {
      pushText(s.ctx, code);
      duk_size_t size = 0;
      const char* text = duk_get_lstring(s.ctx, -1, &size);
      pushText(s.ctx, source);
      {
        Guarded guard(s);
        ok = duk_pcompile_lstring_filename(s.ctx, DUK_COMPILE_EVAL, text, size) == DUK_EXEC_SUCCESS &&
             duk_pcall(s.ctx, 0) == DUK_EXEC_SUCCESS;
      }
      if (ok && duk_is_function(s.ctx, -1)) keepBytecode(s.ctx, std::move(key));
    }
    if (!ok) {
      recordError(s, -1, source);
    } else if (duk_is_function(s.ctx, -1)) {
      function = exportObject(s, -1);
    }
  }
  return function;
}

bool callFunction(const Variant& function, Dispatch* self, std::span<const Variant> arguments, Variant& result,
                  std::u16string_view source) {
  const DispatchRef* object = function.object();
  if (!object || !*object) return false;
  if (auto* script = dynamic_cast<ScriptObject*>(object->get())) return script->call(self, arguments, result, source);
  return (*object)->invoke(u"", arguments, result);
}

bool sameFunction(const Variant& a, const Variant& b) {
  const DispatchRef* x = a.object();
  const DispatchRef* y = b.object();
  if (!x || !y || !*x || !*y) return false;
  if (x->get() == y->get()) return true;
  auto* first = dynamic_cast<ScriptObject*>(x->get());
  auto* second = dynamic_cast<ScriptObject*>(y->get());
  if (!first || !second) return false;
  std::shared_ptr<State> state = first->state();
  if (!state || !runs(*state) || !second->belongsTo(*state)) return false;
  duk_idx_t top = duk_get_top(state->ctx);
  first->push(*state);
  second->push(*state);
  bool same = duk_strict_equals(state->ctx, -1, -2) != 0;
  duk_set_top(state->ctx, top);
  return same;
}

}  // namespace trenmoor::html
