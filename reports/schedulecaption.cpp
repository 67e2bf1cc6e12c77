/*
 * Builds the sentence that heads the HTML export and the printout from a loan window's field
 * texts. of copies the texts and the program's current mask. build reads the three numbers the
 * locale's way, formats the amount with the mask and writes the years and the rate plainly. It
 * then fills the template and appends the interest type in lower case.
 */
#include "reports/schedulecaption.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "platform/numbermask.h"
#include "platform/numberreading.h"
#include "texts/texts.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace ScheduleCaption {

QString plainNumber(double value)
{
    // Zero, including -0, prints as "0"; infinity and NaN print as QString::number writes them.
    if (value == 0 || !std::isfinite(value))
        return QString::number(std::isfinite(value) ? 0.0 : value);
    // Fifteen significant digits give back what was typed, without the
    // binary fraction's noise ("5.5", not "5.5000000000000000001").
    return QString::number(value, 'g', 15);
}

QString build(const Inputs &inputs)
{
    const double amount = NumberReading::readLocale(inputs.amountText);
    const double years = NumberReading::readLocale(inputs.yearsText);
    const double rate = NumberReading::readLocale(inputs.rateText);
    const QString sentence = Texts::fillPlaceholders(
        Multilingua::kRepaymentListComment(),
        {NumberMask(inputs.numberMask).format(amount), plainNumber(years), plainNumber(rate),
         inputs.periodText});
    // An interest type of "Nominal" ends the sentence with " (nominal)".
    return sentence + QStringLiteral(" (") + inputs.interestTypeText.toLower() + QLatin1Char(')');
}

Inputs of(const Dlg_Loan &window)
{
    Inputs inputs;
    inputs.amountText = window.ImportePrestadoField()->text();
    inputs.yearsText = window.AnosField()->text();
    inputs.rateText = window.InteresField()->text();
    inputs.periodText = window.Popup_Period()->currentText();
    inputs.interestTypeText = window.Popup_InterestType()->currentText();
    inputs.numberMask = App()->Prefs_NumberFormatStr;
    return inputs;
}

} // namespace ScheduleCaption
