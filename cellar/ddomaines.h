#pragma once

#include "core/dialogue.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Création d'un nom de domaine" (Mode::Ajout) adds an estate to a wine
// type; "Suppression d'un nom de domaine" (Mode::Suppression) deletes
// estates, one at a time.
class CDDomaines : public CDialogue {
    Q_OBJECT
public:
    enum class Mode { Ajout, Suppression };
    Q_ENUM(Mode)

    CDDomaines(QWidget* parent, Mode mode);
    ~CDDomaines() override;

    Mode m_Mode;
    QString m_Requete;
    QListWidget* m_ListeType = nullptr;    // 1255: the wine types, by the name their estates are kept under
    QListWidget* m_ListeDomaine = nullptr; // 1256: the type's estates, each row's rowid as item data
    QLabel* m_Libelle = nullptr;           // 1068
    QLineEdit* m_Domaine = nullptr;        // 1265
    QPushButton* m_BOk = nullptr;          // "Enregistrer" (adding)
    QPushButton* m_BSupprimer = nullptr;   // 1121 (deleting)
    QPushButton* m_BAnnuler = nullptr;

public slots:
    void OnLbnSelchangeListtype();
    void OnLbnSelchangeListdomaine();
    void OnBnClickedOk();
    void OnBnClickedButton1();

protected:
    bool OnInitDialog() override;
};
