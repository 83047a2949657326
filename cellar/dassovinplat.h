#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

// "Plats / Vins": the dishes suggested for one wine type, from its RelPlats
// text, in French order. Writes nothing.
class CDAssoVinPlat : public QDialog {
    Q_OBJECT
public:
    CDAssoVinPlat(QWidget* parent, const QString& relPlats);
    ~CDAssoVinPlat() override;

    // Runs the initialisation first.
    int exec() override;
    // Fills the list (once).
    bool OnInitDialog();
    // Adds the dishes of the text to the list.
    void DecoupagePlats(const QString& relPlats);

    QListWidget* m_ListePlats = nullptr; // 1255
    QPushButton* m_BOk = nullptr;        // IDOK
    QString m_RelPlats;
    // SQL text of the dialog's last query.
    QString m_Requete;

private:
    bool m_initialise = false;
};
