#pragma once

#include "lists/ui/list_model.h"

namespace lists {

// The colour list: as ListModel, but assistive tools hear each row as the colour it holds,
// "#RRGGBB, colour value N", and a line that is no colour as what it is.
class ColorListModel : public ListModel {
    Q_OBJECT
public:
    using ListModel::ListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace lists
