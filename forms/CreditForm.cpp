/*
 * Builds the credits window from its form resource and binds the loaded components to the fields;
 * its button's handler ends the showing with mrOk.
 */
#include "forms/CreditForm.h"
#include "platform/core/TestHooks.h"
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/widgets/StandardClasses.h"

TCreditForm* CreditForm = nullptr;

TCreditForm::TCreditForm(TComponent* AOwner) : TForm(AOwner)
{
    if (TestHooks::FailCreditForm) {
        // Cleared before the throw, so one setting fails one construction and the next goes on to
        // load.
        TestHooks::FailCreditForm = false;
        throw EReadError(QStringLiteral("Ressource TCREDITFORM introuvable"));
    }
    RegisterStandardClasses();
    InitInheritedComponent(QStringLiteral(":/forms/TCREDITFORM"));
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(Label3, "Label3");
    Bind(Label4, "Label4");
    Bind(Label5, "Label5");
    Bind(SpeedButton1, "SpeedButton1");
    Bind(Image1, "Image1");
}

TCreditForm::~TCreditForm() = default;

void TCreditForm::SpeedButton1Click(TObject*)
{
    SetModalResult(mrOk);
}
