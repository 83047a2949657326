#pragma once

#include "core/dialogue.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Ajout d'un Cru" (Mode::Cru) adds a growth; "Ajout d'une Appellation"
// (Mode::Appellation) adds an appellation to an existing wine type, with the
// colour and country of that type. After a write, page 2 refills its lists.
class CDAjout : public CDialogue {
    Q_OBJECT
public:
    enum class Mode { Cru, Appellation };
    Q_ENUM(Mode)

    CDAjout(QWidget* parent, Mode mode);
    ~CDAjout() override;

    Mode m_Mode;
    QString m_Requete;
    QComboBox* m_CbVin = nullptr;         // 1164: the wine types (appellation)
    QComboBox* m_CbAppellation = nullptr; // 1161: the type's appellations, for reference
    QComboBox* m_CbCru = nullptr;         // 1150: the growths, for reference (growth)
    QLabel* m_Libelle = nullptr;          // 1068: label of the entry
    QLineEdit* m_Saisie = nullptr;        // 1157: the growth or appellation to add
    QLabel* m_Libelle2 = nullptr;         // 1069: empty
    QLineEdit* m_Saisie2 = nullptr;       // 1171: disabled
    QPushButton* m_BOk = nullptr;
    QPushButton* m_BAnnuler = nullptr;

public slots:
    void OnSelchangeCbvin();
    void OnOK();

protected:
    bool OnInitDialog() override;

private:
    bool ajouteCru(const QString& nom);
    bool ajouteAppellation(const QString& nom);
};
