#pragma once

#include "Forms.h"
#include "ui_Unit1.h"

// The calculator window. Its controls come from Unit1.ui as the public fields the generated
// definition declares (MS, U, Smpl, Min, Sek, Lgd, BitBtn1, Label1..Label6).
class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(TComponent* Owner);

    // Recomputes the size from all five inputs; bound to every input's change event.
    void MSClick(TObject* Sender);
};

extern TForm1* Form1;
