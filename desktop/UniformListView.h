#pragma once

#include <QTableView>

namespace kel {

// A one-column list whose rows all have the font's height. Rows appended to
// its model cost what is shown, not what the list holds: QListView lays out
// every row again at each insert, a fixed-size row header does not.
class UniformListView : public QTableView {
    Q_OBJECT

public:
    explicit UniformListView(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitRowHeight();
};

} // namespace kel
