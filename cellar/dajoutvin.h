#pragma once

#include "core/dialogue.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Création d'un Vin" (Mode::Creation): a new wine type with its first
// appellation, colour and country. "Modificattion d'un Vin"
// (Mode::Modification): renames a type and sets its colour and country, on
// all its rows or those of one appellation; its estates follow the new name.
// After either, every window that shows wine types shows the change at once.
class CDAjoutVin : public CDialogue {
    Q_OBJECT
public:
    enum class Mode { Creation, Modification };
    Q_ENUM(Mode)

    CDAjoutVin(QWidget* parent, Mode mode);
    ~CDAjoutVin() override;

    // The code (TYPEVIN.Etat) of the chosen colour ("" when none).
    QString CodeCouleur() const;

    Mode m_Mode;
    QString m_Requete;
    QLabel* m_Consigne = nullptr;         // 1033
    QComboBox* m_CbPays = nullptr;        // 1268: "Nic - Pays", the code as item data
    QListWidget* m_ListeVin = nullptr;    // 1255: the wine types
    QComboBox* m_CbCouleur = nullptr;     // 1269
    QLineEdit* m_NomVin = nullptr;        // 1267
    QLabel* m_Consigne2 = nullptr;        // 1034
    QLineEdit* m_Appellation = nullptr;   // 1271 (creation)
    QComboBox* m_CbAppellation = nullptr; // 1272 (modification): "_TOUTES" and the type's appellations
    QPushButton* m_BOk = nullptr;
    QPushButton* m_BAnnuler = nullptr;

    // Code of the chosen country ("" when none).
    QString CodePays() const;

public slots:
    void OnLbnSelchangeListvin();
    void OnOK();

protected:
    bool OnInitDialog() override;

private:
    void creeVin();
    void modifieVin();
    QString confirmation(const QString& entete, const QString& appellation, const QString& nic) const;
};
