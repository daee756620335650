#pragma once
// The small credits window: who made the program, the authors' notices, the version and the
// program's icon. Created anew for each showing and destroyed when it closes.
#include "platform/widgets/Form.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpeedButton.h"

class TCreditForm : public TForm {
    Q_OBJECT
public:
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TImage* Image1 = nullptr;

public slots:
    void SpeedButton1Click(TObject* Sender);

public:
    explicit TCreditForm(TComponent* AOwner);
    ~TCreditForm() override;
};

// The credits window while it is shown; null otherwise.
extern TCreditForm* CreditForm;
