#pragma once

#include "core/dialogue.h"

class QRadioButton;

// The print order dialog: seven radio buttons, one per order of the wine
// list, and "Ok" / "Annulel". The caller's order variable (1..7) is written
// only on "Ok", with the number of the radio button checked.
class CDChoixImp : public CDialogue {
    Q_OBJECT
public:
    enum { NbOrdres = 7 };
    CDChoixImp(QWidget* parent, int* ordre);

    // The radio button of an order (1..7); its objectName is its control
    // number ("1205" ... "1212").
    QRadioButton* Radio(int ordre) const;

public slots:
    void OnOK();

protected:
    bool OnInitDialog() override;

private:
    QRadioButton* m_Radios[NbOrdres] = {};
    int* m_pOrdre;
};
