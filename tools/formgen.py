#!/usr/bin/env python3
"""Turns a form's .ui file (Qt Designer's format) into the definition our component layer reads
when the window is made: a C++ header with the form's controls as a plain table, its tab order
and its event bindings, and the TFormResource that binds the names in it to the form class's
fields and methods.

usage: formgen.py FORM.ui OUTPUT.h

A class, property, enum value or name the layer does not know stops the build with a message
that names it. A field or method the form class lacks fails the compilation of the output.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

# The layer's classes and the properties each may be given; the form's own come first.
COMMON = {"geometry", "font", "FontHeight", "accessibleDescription"}
PROPERTIES = {
    "TForm": {"geometry", "windowTitle", "font", "FontHeight", "Left", "Top"},
    "TLabel": COMMON | {"text", "buddy"},
    "TEdit": COMMON | {"text"},
    "TRadioGroup": COMMON | {"title", "Items", "ItemIndex"},
    "TBitBtn": COMMON | {"text", "Kind"},
}
# The events each class raises, as Designer lists them on its custom widgets.
EVENTS = {"TLabel": set(), "TEdit": {"OnChange"}, "TRadioGroup": {"OnClick"},
          "TBitBtn": {"OnClick"}}
BUTTON_KINDS = {"TBitBtn::bkCustom", "TBitBtn::bkClose"}
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")


class DefinitionError(Exception):
    pass


def literal(text):
    """A C++ string literal holding the UTF-8 bytes of text; octal escapes never run on."""
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def identifier(name, what):
    if not name or not IDENTIFIER.match(name):
        raise DefinitionError(f"{what} {name!r} is not a C++ name")
    return name


def read_properties(widget, class_name, name):
    properties = {}
    for prop in widget.findall("property"):
        key = prop.get("name")
        if key not in PROPERTIES[class_name]:
            raise DefinitionError(f"{class_name} {name}: unknown property {key!r}")
        value = list(prop)[0]
        if value.tag == "rect":
            properties[key] = tuple(int(value.findtext(k)) for k in ("x", "y", "width", "height"))
        elif value.tag == "font":
            properties[key] = {"family": value.findtext("family"),
                               "bold": value.findtext("bold") == "true"}
            unknown = {child.tag for child in value} - {"family", "bold"}
            if unknown:
                raise DefinitionError(f"{class_name} {name}: unknown font setting {unknown.pop()!r}")
        elif value.tag == "number":
            properties[key] = int(value.text)
        elif value.tag in ("string", "cstring"):
            properties[key] = value.text or ""
        elif value.tag == "stringlist":
            properties[key] = [item.text or "" for item in value.findall("string")]
        elif value.tag == "enum":
            if value.text not in BUTTON_KINDS:
                raise DefinitionError(f"{class_name} {name}: unknown {key} {value.text!r}")
            properties[key] = value.text
        else:
            raise DefinitionError(f"{class_name} {name}: {key} has a value of unknown type {value.tag!r}")
    if "geometry" not in properties:
        raise DefinitionError(f"{class_name} {name}: no geometry")
    return properties


def font_of(properties):
    """(family, height, bold) of a font the properties give, or None."""
    if "font" not in properties and "FontHeight" not in properties:
        return None
    font = properties.get("font", {})
    return font.get("family"), properties.get("FontHeight", 0), font.get("bold", False)


def font_literal(font):
    family, height, bold = font
    name = literal(family) if family else "nullptr"
    return f"{{{name}, {height}, {'true' if bold else 'false'}}}"


def generate(ui_path):
    root = ElementTree.parse(ui_path).getroot()
    form_class = identifier(root.findtext("class"), "form class")
    form = root.find("widget")
    if form is None or form.get("class") != "TForm":
        raise DefinitionError("the top widget must be a TForm")
    form_name = identifier(form.get("name"), "form")
    form_properties = read_properties(form, "TForm", form_name)

    controls = []
    for widget in form.findall("widget"):
        class_name = widget.get("class")
        name = identifier(widget.get("name"), "control")
        if class_name not in PROPERTIES or class_name == "TForm":
            raise DefinitionError(f"{name}: unknown class {class_name!r}")
        if widget.find("widget") is not None or widget.find("layout") is not None:
            raise DefinitionError(f"{class_name} {name}: controls inside controls are not supported")
        controls.append((class_name, name, read_properties(widget, class_name, name)))
    names = {name: class_name for class_name, name, _ in controls}
    if len(names) != len(controls):
        raise DefinitionError("two controls share a name")

    def known(name, what):
        if name not in names:
            raise DefinitionError(f"{what} names no control: {name!r}")
        return name

    tab_order = [known(stop.text, "the tab order") for stop in root.findall("tabstops/tabstop")]
    bindings = []
    for connection in root.findall("connections/connection"):
        sender = known(connection.findtext("sender"), "a connection")
        event = connection.findtext("signal").removesuffix("()")
        if event not in EVENTS[names[sender]]:
            raise DefinitionError(f"{names[sender]} {sender}: unknown event {event!r}")
        if connection.findtext("receiver") != form_name:
            raise DefinitionError(f"{sender}.{event}: handlers are methods of {form_name}")
        handler = identifier(connection.findtext("slot").removesuffix("()"), "handler")
        bindings.append((sender, event, handler))

    out = [f"// Made by tools/formgen.py from {ui_path.rsplit('/', 1)[-1]}: edit that, not this.",
           "#pragma once", "", '#include "FormDefinition.h"', "", "namespace {", ""]
    rows = []
    for class_name, name, props in controls:
        fields = [f".ClassName = {literal(class_name)}", f".Name = {literal(name)}",
                  ".Bounds = {%d, %d, %d, %d}" % props["geometry"]]
        caption = props.get("text", props.get("title", ""))
        if caption:
            fields.append(f".Caption = {literal(caption)}")
        if "Items" in props:
            out.append(f"constexpr const char* {name}Items[] = {{"
                       + ", ".join(literal(item) for item in props["Items"]) + "};")
            fields.append(f".Items = {name}Items")
        if "ItemIndex" in props:
            fields.append(f".ItemIndex = {props['ItemIndex']}")
        font = font_of(props)
        if font:
            out.append(f"constexpr TFont {name}Font{font_literal(font)};")
            fields.append(f".Font = &{name}Font")
        if "buddy" in props:
            fields.append(f".FocusControl = {literal(known(props['buddy'], name + '.buddy'))}")
        if props.get("accessibleDescription"):
            fields.append(f".AccessibleDescription = {literal(props['accessibleDescription'])}")
        if "Kind" in props:
            fields.append(f".Kind = {props['Kind']}")
        rows.append("    {" + ", ".join(fields) + "},")
    # An empty list is an empty span: C++ has no arrays of no elements.
    spans = {"Controls": "{}", "TabOrder": "{}", "Events": "{}"}
    if rows:
        out += ["", f"constexpr TControlDefinition {form_class}Controls[] = {{", *rows, "};"]
        spans["Controls"] = f"{form_class}Controls"
    if tab_order:
        out.append(f"constexpr const char* {form_class}TabOrder[] = {{"
                   + ", ".join(literal(name) for name in tab_order) + "};")
        spans["TabOrder"] = f"{form_class}TabOrder"
    if bindings:
        out.append(f"constexpr TEventBinding {form_class}Events[] = {{")
        out += [f"    {{{literal(s)}, {literal(e)}, {literal(h)}}}," for s, e, h in bindings]
        out.append("};")
        spans["Events"] = f"{form_class}Events"
    out += ["", "} // namespace", ""]

    left, top = form_properties.get("Left", 0), form_properties.get("Top", 0)
    _, _, width, height = form_properties["geometry"]
    form_font = font_of(form_properties) or (None, 0, False)
    out += [f"template <> struct TFormResource<{form_class}>", "{",
            "    static const TFormDefinition& Definition()", "    {",
            "        static constexpr TFormDefinition definition{",
            f"            {literal(form_class)}, {literal(form_name)},",
            f"            {literal(form_properties.get('windowTitle', ''))},",
            f"            {{{left}, {top}, {width}, {height}}}, {font_literal(form_font)},",
            f"            {spans['Controls']}, {spans['TabOrder']}, {spans['Events']}}};",
            "        return definition;", "    }", "",
            f"    static void Publish({form_class}& form, TPublished& published)", "    {"]
    out += [f"        published.Field({literal(name)}, form.{name});" for _, name, _ in controls]
    for handler in sorted({h for _, _, h in bindings}):
        out.append(f"        published.Method({literal(handler)}, "
                   f"[&form](TObject* sender) {{ form.{handler}(sender); }});")
    out += ["    }", "};", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    try:
        text = generate(sys.argv[1])
    except (DefinitionError, ElementTree.ParseError) as error:
        sys.exit(f"{sys.argv[1]}: {error}")
    with open(sys.argv[2], "w", encoding="utf-8") as output:
        output.write(text)


if __name__ == "__main__":
    main()
