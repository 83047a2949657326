#pragma once

#include "core/dialogue.h"

#include <QString>

class QListWidget;
class QPushButton;
class QTreeWidget;

// "Suggestion pour un plat de vins": every dish, in French order; the dish
// chosen lists the wine types whose RelPlats names it. Writes nothing.
class CDPlatVin : public CDialogue {
    Q_OBJECT
public:
    explicit CDPlatVin(QWidget* parent = nullptr);
    ~CDPlatVin() override;

    enum Colonne { ColType, ColAppellation, NbColonnes };

    // Lists the wine types whose dishes hold this dish number (a type that
    // names it twice is listed twice).
    void OnRechercheVin(int numero);

    QTreeWidget* m_ListeVins = nullptr;  // 1235
    QListWidget* m_ListePlats = nullptr; // 1245
    QPushButton* m_BOk = nullptr;        // IDOK
    // SQL text of the dialog's last query.
    QString m_Requete;

public slots:
    void OnLbnSelchangeListplat();

protected:
    // Fills the dish list.
    bool OnInitDialog() override;
};
