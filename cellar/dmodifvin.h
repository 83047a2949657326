#pragma once

#include "core/dialogue.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Modification d'un vin": changes the name, owner, growth, vintage, keeping
// and container size of one purchase. The wine type and appellation are
// shown, not changed. On OK the purchase row is written, the cellar tree
// rebuilt and page 1's list emptied, its details read again.
class CDModifVin : public CDialogue {
    Q_OBJECT
public:
    // pIndex: the caller's purchase key (CAVE.Index).
    CDModifVin(QWidget* parent, int* pIndex);
    ~CDModifVin() override;

    // Whether the purchase was loaded: only then can it be saved.
    bool Charge() const { return m_Charge; }

    QLineEdit* m_NomVin = nullptr;
    QLineEdit* m_Proprietaire = nullptr;
    QLineEdit* m_TypeVin = nullptr;
    QLineEdit* m_Appellation = nullptr;
    QComboBox* m_CbCru = nullptr;
    QComboBox* m_CbMillesime = nullptr;
    QComboBox* m_CbGarde = nullptr;
    QComboBox* m_CbContenance = nullptr;
    QPushButton* m_BOk = nullptr;
    QPushButton* m_BAnnuler = nullptr;
    QString m_Requete;

public slots:
    void OnOK();

protected:
    // Fills the lists and loads the purchase; false when a query
    // could not be opened.
    bool OnInitDialog() override;

private:
    bool charge();

    int* m_pIndex;
    bool m_Charge = false;
};
