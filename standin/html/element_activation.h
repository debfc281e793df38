// What elements do when clicked, focused or submitted, with the page's handlers: a click fires
// onclick (bubbling) and then, unless a handler cancelled it, the default action; focus moves
// the document's active element and fires onblur and onfocus.
#pragma once

#include <cstdint>
#include <span>

#include "standin/html/dom.h"

namespace trenmoor::html {

void clickElement(Element& e);
// A person's click at a point of the page's client area on what lies there: mousedown and
// mouseup, then the click, each start at `target` and bubble, with the pointer's place in the
// event (client, screen and target-relative coordinates); the nearest link or form control
// around `target` (itself included) takes the focus when it is a control; unless a handler
// cancelled the click, that link or control does its default action.
void pointerClick(Element& target, std::int32_t clientX = 0, std::int32_t clientY = 0);
// The link or form control a click on `target` acts on; null when there is none.
Element* clickableAround(Element& target);
// The default action of a click: a link navigates to its href through the host (its target
// names the window; a javascript: address runs in the page instead); a check box toggles; a
// radio button becomes checked; a submit or image input or a submit button submits its form
// (onsubmit first); a reset control resets it; a file input asks for a file in the open-file
// dialog of the common-dialog library and takes the chosen path as its value (firing onchange).
void activate(Element& e);
void focusElement(Element& e);
void blurElement(Element& e);
// setCapture: the page's mouse events go to `e` until it releases them (a removed element no
// longer takes them). releaseCapture(e): `e` gives the capture up and gets onlosecapture;
// null releases whichever element holds it. Nothing when `e` does not hold it.
void captureMouse(Element& e);
void releaseMouse(Document& page, Element* e);
// Submits `form` as pressing `submitter` does: onsubmit runs first and may cancel.
void submitWithHandler(Element& form, const Element* submitter);
// fireEvent(name, [event object]): runs the handler of the event named with "on" ("onclick"),
// without default action. False when a handler cancelled it or the name is not an event's.
bool fireEventFromCall(Node& target, std::span<const Variant> arguments);

}  // namespace trenmoor::html
