#include "Unit1.h"

#include "SizeCalc.h"
#include "Unit1.form.h" // the definition, made from Unit1.ui at build time

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    ReadDefinition(*this);
}

void TForm1::MSClick(TObject* /*Sender*/)
{
    Lgd->SetReadOnly(false);
    // Writing "0" raises the field's OnChange, which runs this handler again, to its end,
    // before the write returns. The field never stays empty.
    if (Min->Text().empty())
        Min->SetText("0");
    if (Sek->Text().empty())
        Sek->SetText("0");
    // Minutes first: when both texts are bad, the error names the minutes.
    const std::int32_t minutes = TextToInt(Min->Text());
    const std::int32_t seconds = TextToInt(Sek->Text());
    const std::int64_t size =
        CalcFilesize(MS->ItemIndex(), U->ItemIndex(), Smpl->ItemIndex(), minutes, seconds);
    Lgd->SetText(IntToStr(size));
    Lgd->SetReadOnly(true);
}
