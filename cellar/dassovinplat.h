#pragma once

#include "core/dialogue.h"

#include <QString>

class QListWidget;
class QPushButton;

// "Plats / Vins": the dishes suggested for one wine type, from its RelPlats
// text, in French order. Writes nothing.
class CDAssoVinPlat : public CDialogue {
    Q_OBJECT
public:
    CDAssoVinPlat(QWidget* parent, const QString& relPlats);
    ~CDAssoVinPlat() override;

    // Adds the dishes of the text to the list.
    void DecoupagePlats(const QString& relPlats);

    QListWidget* m_ListePlats = nullptr; // 1255
    QPushButton* m_BOk = nullptr;        // IDOK
    QString m_RelPlats;
    // SQL text of the dialog's last query.
    QString m_Requete;

protected:
    // Fills the list.
    bool OnInitDialog() override;
};
