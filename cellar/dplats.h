#pragma once

#include "core/dialogue.h"

class CColorStaticST;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Rajout d'une réference de plat": adds a dish, beside the list of the
// dishes there are. Opened by the frame and by the wine-type
// characteristic dialog (with that dialog as parent).
class CDAjoutPlat : public CDialogue {
    Q_OBJECT
public:
    explicit CDAjoutPlat(QWidget* parent = nullptr);
    ~CDAjoutPlat() override;

    // Fills the list with every dish (IndexPlats as item data).
    virtual bool InitListePlats();

    QLineEdit* m_Plat = nullptr;         // 1226
    QListWidget* m_ListePlats = nullptr; // 1255
    QPushButton* m_BOk = nullptr;
    QPushButton* m_BAnnuler = nullptr;
    QString m_Requete;

public slots:
    void OnOK();

protected:
    bool OnInitDialog() override;
};

// "Modification d'un plat": renames a dish. Wine types point at dishes by
// their number, so the pairings stay.
class CDModifPlat : public CDialogue {
    Q_OBJECT
public:
    explicit CDModifPlat(QWidget* parent = nullptr);
    ~CDModifPlat() override;

    // Gives the dish of that number the new name; false when it was not
    // written (the user was told).
    virtual bool MAJ(int indexPlats);

    QListWidget* m_ListePlats = nullptr; // 1255, IndexPlats as item data
    CColorStaticST* m_Choisi = nullptr;  // 1262: the dish chosen
    QLineEdit* m_Nouveau = nullptr;      // 1263
    QPushButton* m_BOk = nullptr;
    QPushButton* m_BAnnuler = nullptr;
    QString m_Requete;

public slots:
    void OnLbnSelchangeListplat();
    void OnBnClickedOk();

protected:
    bool OnInitDialog() override;
};
