"""The form generator: a definition the layer can read comes out as its table; anything the
layer does not know stops the build with a message that names it."""

import copy
import glob
import os
import re
import runpy
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GENERATOR = os.environ.get("POMBRIX_FORMGEN", os.path.join(ROOT, "tools", "formgen.py"))
COMPILER = os.environ.get("POMBRIX_CXX") or shutil.which("g++") or shutil.which("c++")
CXXFLAGS = ["-std=c++20", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
            "-I", os.path.join(ROOT, "platform", "core")]

FORM = """<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TSmall</class>
 <widget class="TForm" name="Small">
  <property name="geometry"><rect><x>0</x><y>0</y><width>150</width><height>90</height></rect></property>
  <property name="windowTitle"><string>Small</string></property>
  <property name="Left" stdset="0"><number>10</number></property>
  {controls}
 </widget>
 <tabstops>{tabstops}</tabstops>
 <connections>{connections}</connections>
</ui>
"""
LABEL = """<widget class="TLabel" name="Title">
   <property name="geometry"><rect><x>8</x><y>8</y><width>40</width><height>13</height></rect></property>
   <property name="text"><string>\u00a9 "Quoted" \\ 1</string></property>
   <property name="buddy"><cstring>Amount</cstring></property>
  </widget>"""
EDIT = """<widget class="TEdit" name="Amount">
   <property name="geometry"><rect><x>56</x><y>8</y><width>60</width><height>21</height></rect></property>
  </widget>"""
GROUP = """<widget class="TRadioGroup" name="Rate">
   <property name="geometry"><rect><x>8</x><y>32</y><width>80</width><height>50</height></rect></property>
   <property name="font"><font><family>Sans</family><bold>true</bold></font></property>
   <property name="FontHeight" stdset="0"><number>12</number></property>
   <property name="Items" stdset="0"><stringlist><string>Low</string><string>High</string></stringlist></property>
   <property name="ItemIndex" stdset="0"><number>1</number></property>
  </widget>"""
BUTTON = """<widget class="TBitBtn" name="Done">
   <property name="geometry"><rect><x>96</x><y>32</y><width>50</width><height>25</height></rect></property>
   <property name="Kind" stdset="0"><enum>TBitBtn::bkClose</enum></property>
  </widget>"""
CONNECTION = ("<connection><sender>Amount</sender><signal>OnChange()</signal>"
              "<receiver>Small</receiver><slot>Changed()</slot></connection>")


def form(controls=LABEL + EDIT, tabstops="<tabstop>Amount</tabstop>", connections=CONNECTION):
    return FORM.format(controls=controls, tabstops=tabstops, connections=connections)


def run_generator(ui_text, ui_name="Small.ui"):
    """Exit status, stderr and the header made from a .ui file of that text."""
    with tempfile.TemporaryDirectory() as scratch:
        ui = os.path.join(scratch, ui_name)
        header = os.path.join(scratch, "Small.form.h")
        with open(ui, "w", encoding="utf-8") as file:
            file.write(ui_text)
        run = subprocess.run([sys.executable, GENERATOR, ui, header], capture_output=True,
                             text=True)
        text = ""
        if run.returncode == 0:
            with open(header, encoding="utf-8") as file:
                text = file.read()
        return run.returncode, run.stderr, text


def generate(**changes):
    return run_generator(form(**changes))


class Generator(unittest.TestCase):
    def test_a_known_definition_becomes_its_table(self):
        code, errors, text = generate()
        self.assertEqual(code, 0, errors)
        self.assertIn('.Caption = "\\302\\251 \\"Quoted\\" \\\\ 1"', text)
        self.assertIn('.FocusControl = "Amount"', text)
        self.assertIn('{"Amount", "OnChange", "Changed"}', text)
        self.assertIn("{10, 0, 150, 90}", text)
        self.assertIn('published.Field("Title", form.Title);', text)
        self.assertIn("form.Changed(sender);", text)

    def test_what_the_layer_does_not_know_is_refused_by_name(self):
        cases = {
            "class": (dict(controls=EDIT.replace("TEdit", "TMemo")), "'TMemo'"),
            "property": (dict(controls=EDIT.replace('name="geometry"', 'name="maxLength"')),
                         "'maxLength'"),
            "event": (dict(connections=CONNECTION.replace("OnChange", "OnClick")), "'OnClick'"),
            "tab stop": (dict(tabstops="<tabstop>Missing</tabstop>"), "'Missing'"),
            "buddy": (dict(controls=LABEL.replace("<cstring>Amount", "<cstring>Nowhere")
                           + EDIT), "'Nowhere'"),
            "sender": (dict(connections=CONNECTION.replace("<sender>Amount", "<sender>Gone")),
                       "'Gone'"),
        }
        for what, (changes, named) in cases.items():
            with self.subTest(what):
                code, errors, _ = generate(**changes)
                self.assertNotEqual(code, 0)
                self.assertIn(named, errors)

    def test_a_form_with_nothing_in_it_is_a_form_too(self):
        code, errors, text = generate(controls="", tabstops="", connections="")
        self.assertEqual(code, 0, errors)
        self.assertIn("{}, {}, {}};", text)


# Each case changes the small form (old text: new text), and names a text on the line the error
# is on, and what the message says.
MALFORMED = {
    "not well-formed": ({"<string>Small</string>": "<string>Small</strin>"}, "</strin>",
                        "mismatched tag"),
    "unknown encoding": ({'encoding="UTF-8"': 'encoding="nonsense"'}, "<?xml",
                         "cannot read the file's encoding: unknown encoding: nonsense"),
    "encoding expat cannot take": ({'encoding="UTF-8"': 'encoding="UTF-32"'}, "<?xml",
                                   "cannot read the file's encoding: multi-byte encodings"),
    "no value": ({"<string>Small</string>": ""}, '"windowTitle"',
                 "TForm Small: windowTitle needs one value, not 0"),
    "two values": ({"<string>Small</string>": "<string>Small</string><string>Big</string>"},
                   '"windowTitle"', "TForm Small: windowTitle needs one value, not 2"),
    "value of the wrong type": ({"<rect><x>56</x><y>8</y><width>60</width><height>21</height>"
                                 "</rect>": "<string>56, 8</string>"}, "<string>56, 8",
                                "TEdit Amount: geometry must be a <rect>, not a <string>"),
    "value of no known type": ({"<string>Small</string>": "<bool>true</bool>"}, "<bool>",
                               "TForm Small: windowTitle has a value of unknown type 'bool'"),
    "not a number": ({"<number>10</number>": "<number>ten</number>"}, "ten",
                     "TForm Small: Left must be a whole number that fits an int, not 'ten'"),
    "too big a number": ({"<number>10</number>": "<number>4294967296</number>"}, "4294967296",
                         "Left must be a whole number that fits an int, not '4294967296'"),
    "empty number": ({"<number>10</number>": "<number/>"}, "<number/>",
                     "Left must be a whole number that fits an int, not ''"),
    "missing coordinate": ({"<width>60</width>": ""}, "<x>56</x>",
                           "TEdit Amount: geometry has no <width>"),
    "bad coordinate": ({"<width>60</width>": "<width>6O</width>"}, "6O",
                       "TEdit Amount: geometry width must be a whole number that fits an int, "
                       "not '6O'"),
    "negative size": ({"<height>21</height>": "<height>-21</height>"}, "-21",
                      "TEdit Amount: geometry height must not be negative"),
    "empty font": ({"<family>Sans</family><bold>true</bold>": ""}, "<font>",
                   "TRadioGroup Rate: font sets nothing"),
    "empty font family": ({"<family>Sans</family>": "<family></family>"}, "<family>",
                          "TRadioGroup Rate: font has an empty <family>"),
    "bold neither true nor false": ({"<bold>true</bold>": "<bold>yes</bold>"}, "<bold>",
                                    "TRadioGroup Rate: font: bold must be true or false, not "
                                    "'yes'"),
    "unknown font setting": ({"<bold>true</bold>": "<italic>true</italic>"}, "<italic>",
                             "TRadioGroup Rate: font: unknown font setting 'italic'"),
    "no such item": ({"<number>1</number>": "<number>2</number>"}, "<number>2",
                     "TRadioGroup Rate: ItemIndex 2 is not one of its items"),
    "not a string in a list": ({"<string>High</string>": "<number>2</number>"}, "<number>2",
                               "TRadioGroup Rate: Items holds a <number>, not a <string>"),
    "unknown enum": ({"bkClose": "bkOpen"}, "bkOpen",
                     "TBitBtn Done: unknown Kind 'TBitBtn::bkOpen'"),
    "property twice": ({'<number>10</number></property>': "<number>10</number></property>\n"
                        '<property name="Left"><number>1</number></property>'},
                       "<number>1<", "TForm Small: Left is given twice"),
    "property without a name": ({'name="windowTitle"': ""}, "<string>Small",
                                "TForm Small: unknown property None"),
    "no form class": ({"<class>TSmall</class>": ""}, "<ui version", "the form has no <class>"),
    "empty form class": ({"<class>TSmall</class>": "<class/>"}, "<class/>",
                         "the form has an empty <class>"),
    "form class no C++ name": ({"<class>TSmall</class>": "<class>T Small</class>"}, "T Small",
                               "form class 'T Small' is not a C++ name"),
    "not a form": ({"<ui version": "<form version", "</ui>": "</form>"}, "<form version",
                   "the file holds a <form>, not a <ui>"),
    "top widget not a form": ({'class="TForm"': 'class="TEdit"'}, 'name="Small"',
                              "the top widget must be a TForm"),
    "two forms": ({"</ui>": '<widget class="TForm" name="Other"/>\n</ui>'}, 'name="Other"',
                  "a file holds one form, not two"),
    "control without a class": ({'class="TEdit" ': ""}, 'name="Amount">',
                                "Amount: unknown class None"),
    "control without a name": ({'class="TEdit" name="Amount"': 'class="TEdit"'},
                               'class="TEdit"', "control None is not a C++ name"),
    "control inside a control": ({'</widget><widget class="TEdit"': '<widget class="TEdit"',
                                  '</widget><widget class="TRadioGroup"':
                                  '</widget></widget><widget class="TRadioGroup"'}, 'name="Title"',
                                 "TLabel Title: controls inside controls are not supported"),
    "two controls of one name": ({'name="Done"': 'name="Amount"'}, 'class="TBitBtn"',
                                 "two controls share a name: 'Amount'"),
    "layout": ({" </widget>\n <tabstops>": '<layout class="QVBoxLayout"/></widget>\n <tabstops>'},
               "<layout", "layouts are not supported"),
    "empty tab stop": ({"<tabstop>Amount</tabstop>": "<tabstop> </tabstop>"}, "<tabstop>",
                       "the tab order has an empty <tabstop>"),
    "tab stop twice": ({"<tabstop>Amount</tabstop>": "<tabstop>Amount</tabstop>\n"
                        "<tabstop>Amount</tabstop>"}, "<tabstop>Amount</tabstop></tabstops>",
                       "the tab order names 'Amount' twice"),
    "connection without a signal": ({"<signal>OnChange()</signal>": ""}, "<connection>",
                                    "a connection has no <signal>"),
    "connection without a sender": ({"<sender>Amount</sender>": ""}, "<connection>",
                                    "a connection has no <sender>"),
    "connection with an empty slot": ({"<slot>Changed()</slot>": "<slot/>"}, "<slot/>",
                                      "a connection has an empty <slot>"),
    "custom widget in another header": ({"</ui>": "<customwidgets><customwidget><class>TEdit"
                                                 "</class>\n<header>Edits.h</header>"
                                                 "</customwidget></customwidgets></ui>"},
                                       "<header>",
                                       "TEdit is declared in Controls.h, not 'Edits.h'"),
    "custom widget without a class": ({"</ui>": "<customwidgets>\n<customwidget><header>Edits.h"
                                                "</header></customwidget></customwidgets></ui>"},
                                      "<customwidget>", "a custom widget has no <class>"),
    "connected twice": ({"</connections>": "\n" + CONNECTION + "</connections>"},
                        CONNECTION + "</connections>", "Amount.OnChange is connected twice"),
}


class Malformed(unittest.TestCase):
    def test_each_fault_is_one_line_naming_file_line_and_what(self):
        good = form(controls=LABEL + EDIT + GROUP + BUTTON)
        for what, (changes, spot, message) in MALFORMED.items():
            with self.subTest(what):
                text = good
                for old, new in changes.items():
                    self.assertIn(old, text)
                    text = text.replace(old, new, 1)
                line = text[:text.index(spot)].count("\n") + 1
                code, errors, _ = run_generator(text, "Bad form.ui")
                self.assertEqual(code, 1, errors)
                self.assertEqual(errors.count("\n"), 1, errors)
                self.assertRegex(errors, rf"^\S.*/Bad form\.ui:{line}: ")
                self.assertIn(message, errors)

    def test_a_file_it_cannot_read_or_write_is_named(self):
        with tempfile.TemporaryDirectory() as scratch:
            ui = os.path.join(scratch, "Small.ui")
            with open(ui, "w", encoding="utf-8") as file:
                file.write(form())
            for args, named in (([os.path.join(scratch, "Gone.ui"), "out.h"], "Gone.ui"),
                                ([ui, os.path.join(scratch, "no", "out.h")], "out.h")):
                run = subprocess.run([sys.executable, GENERATOR, *args], capture_output=True,
                                     text=True)
                self.assertEqual(run.returncode, 1)
                self.assertRegex(run.stderr, rf"^\S*{named}: No such file or directory\n\Z")

    def test_no_malformation_of_a_form_ends_in_a_traceback(self):
        # Every element of a form with one control of each class dropped, emptied, given other
        # text, stripped of its attributes or doubled, and the file cut short anywhere: the
        # generator either makes the header or refuses with a line to point at.
        generator = runpy.run_path(GENERATOR)
        good = form(controls=LABEL + EDIT + GROUP + BUTTON)
        root = ElementTree.fromstring(good.encode("utf-8"))
        mutations = [
            lambda parent, element: parent.remove(element),
            lambda parent, element: setattr(element, "text", ""),
            lambda parent, element: setattr(element, "text", "x"),
            lambda parent, element: element.attrib.clear(),
            lambda parent, element: parent.append(copy.deepcopy(element)),
        ]
        variants = [good[:end] for end in range(0, len(good), 7)]
        for index in range(1, len(list(root.iter()))):
            for mutate in mutations:
                changed = copy.deepcopy(root)
                element = list(changed.iter())[index]
                parent = next(p for p in changed.iter() if element in list(p))
                mutate(parent, element)
                variants.append(ElementTree.tostring(changed, encoding="unicode"))
        with tempfile.TemporaryDirectory() as scratch:
            ui = os.path.join(scratch, "Small.ui")
            for text in variants:
                with open(ui, "w", encoding="utf-8") as file:
                    file.write(text)
                try:
                    generator["generate"](ui)
                except generator["DefinitionError"] as error:
                    self.assertGreater(error.line, 0, text)


def declaring(class_name):
    """The layer's header that holds the class's definition."""
    for header in glob.glob(os.path.join(ROOT, "platform", "core", "*.h")):
        with open(header, encoding="utf-8") as file:
            if re.search(rf"^class {class_name}\b[^;]*$", file.read(), re.MULTILINE):
                return os.path.basename(header)
    raise AssertionError(f"no header of the layer defines {class_name}")


# The small form's fields and handler, and its class as a window's own header declares it.
SMALL_MEMBERS = """
{
public:
    TLabel* Title;
    TEdit* Amount;
    TRadioGroup* Rate;
    TBitBtn* Done;
    void Changed(TObject* sender);
};
"""
SMALL_FORM = '#pragma once\n#include "Forms.h"\nclass TSmall : public TForm' + SMALL_MEMBERS
# Everything of the definition a unit can take the address of, as that unit sees it.
SEEN = """#include "Small.h"
#include "Small.form.h"
#include <vector>
std::vector<const void*> SEEN()
{
    const TFormDefinition& form = TFormResource<TSmall>::Definition();
    std::vector<const void*> seen{&form, form.Controls.data(), form.TabOrder.data(),
                                  form.Events.data()};
    for (const TControlDefinition& control : form.Controls)
        seen.insert(seen.end(), {control.Items.data(), control.Font});
    return seen;
}
"""
BOTH_SEE_ONE = """#include <cstdio>
#include <vector>
std::vector<const void*> SeenFromA();
std::vector<const void*> SeenFromB();
int main()
{
    const auto a = SeenFromA(), b = SeenFromB();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            std::printf("address %zu: %p in one unit, %p in the other\\n", i, a[i], b[i]);
    return a != b;
}
"""


def build(scratch, files, *arguments):
    """Writes the files into the scratch folder and runs the compiler there."""
    for name, text in files.items():
        with open(os.path.join(scratch, name), "w", encoding="utf-8") as file:
            file.write(text)
    return subprocess.run([COMPILER, *CXXFLAGS, *arguments], cwd=scratch, capture_output=True,
                          text=True)


class Includes(unittest.TestCase):
    def test_the_header_includes_those_of_the_classes_it_names(self):
        for controls in ("", EDIT, LABEL + EDIT + GROUP + BUTTON):
            with self.subTest(controls=re.findall(r'class="(\w+)"', controls)):
                code, errors, header = generate(controls=controls, tabstops="", connections="")
                self.assertEqual(code, 0, errors)
                classes = {"TForm", *re.findall(r'class="(\w+)"', controls)}
                self.assertEqual(set(re.findall(r'^#include "(.*)"$', header, re.MULTILINE)),
                                 {"FormDefinition.h"} | {declaring(name) for name in classes})


@unittest.skipUnless(COMPILER, "no C++ compiler (g++ or c++) to build the generated header with")
class Compiled(unittest.TestCase):
    def test_the_header_compiles_alone(self):
        # A form class that only names the controls' classes: all else comes from the header.
        code, errors, header = generate(controls=LABEL + EDIT + GROUP + BUTTON)
        self.assertEqual(code, 0, errors)
        form_class = ("class TObject;\nclass TLabel;\nclass TEdit;\nclass TRadioGroup;\n"
                      "class TBitBtn;\nclass TSmall" + SMALL_MEMBERS)
        with tempfile.TemporaryDirectory() as scratch:
            files = {"Small.form.h": header,
                     "alone.cpp": form_class + '#include "Small.form.h"\n'}
            run = build(scratch, files, "-fsyntax-only", "alone.cpp")
            self.assertEqual(run.returncode, 0, run.stderr)

    def test_two_units_that_include_the_header_share_its_tables(self):
        # Optimised, a unit reads the constant tables at compile time: were they each unit's
        # own, each would see its own copy of them.
        code, errors, header = generate(controls=LABEL + EDIT + GROUP + BUTTON)
        self.assertEqual(code, 0, errors)
        with tempfile.TemporaryDirectory() as scratch:
            files = {"Small.form.h": header, "Small.h": SMALL_FORM, "seen.h": SEEN,
                     "a.cpp": '#define SEEN SeenFromA\n#include "seen.h"\n',
                     "b.cpp": '#define SEEN SeenFromB\n#include "seen.h"\n',
                     "main.cpp": BOTH_SEE_ONE}
            run = build(scratch, files, "-O2", "a.cpp", "b.cpp", "main.cpp", "-o", "both")
            self.assertEqual(run.returncode, 0, run.stderr)
            program = subprocess.run([os.path.join(scratch, "both")], capture_output=True,
                                     text=True)
            self.assertEqual(program.returncode, 0, program.stdout)


if __name__ == "__main__":
    unittest.main()
