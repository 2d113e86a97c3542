"""The form generator: a definition the layer can read comes out as its table; anything the
layer does not know stops the build with a message that names it."""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.environ.get("POMBRIX_FORMGEN", os.path.join(os.path.dirname(__file__), "..", "..",
                                                           "tools", "formgen.py"))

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
CONNECTION = ("<connection><sender>Amount</sender><signal>OnChange()</signal>"
              "<receiver>Small</receiver><slot>Changed()</slot></connection>")


def generate(controls=LABEL + EDIT, tabstops="<tabstop>Amount</tabstop>",
             connections=CONNECTION):
    with tempfile.TemporaryDirectory() as scratch:
        ui = os.path.join(scratch, "Small.ui")
        header = os.path.join(scratch, "Small.form.h")
        with open(ui, "w", encoding="utf-8") as file:
            file.write(FORM.format(controls=controls, tabstops=tabstops, connections=connections))
        run = subprocess.run([sys.executable, GENERATOR, ui, header], capture_output=True,
                             text=True)
        text = ""
        if run.returncode == 0:
            with open(header, encoding="utf-8") as file:
                text = file.read()
        return run.returncode, run.stderr, text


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


if __name__ == "__main__":
    unittest.main()
