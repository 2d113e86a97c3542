#pragma once

// The Qt widgets behind the layer's objects, for the tests of what only Qt has: fonts, styles,
// accessibility, the scroll area.

#include "Controls.h"
#include "Forms.h"
#include "qt/QtControls.h"

#include <QWidget>

template <class Widget = QWidget> Widget* WidgetOf(const TControl& control)
{
    return dynamic_cast<Widget*>(static_cast<QWidget*>(control.Handle()));
}

inline QWidget* WidgetOf(const TForm& form)
{
    return static_cast<QWidget*>(form.Handle());
}

inline QRadioButton* ItemOf(const TRadioGroup& group, int item)
{
    return WidgetOf<QtRadioGroup>(group)->Button(item);
}
