// A layout's built tree as a plain peer sees it: each widget's parent, name, geometry, shown
// state, text and picture, taken once from a tree the layouts library built, and the same tree
// made again by a loop of plain QWidget and QLabel objects. What a layout build costs beyond
// making and showing the widgets is the difference.
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <map>
#include <vector>

namespace cvnPlainTreeLoop {

struct Node {
    int parent = -1;
    QString name;
    QRect geometry;
    bool hidden = false;
    QString text;
    QString picture;  // a path, empty for none
};

class Tree {
public:
    // root's own widget and every widget under it, parents first; pictures by object name.
    static Tree Capture(QWidget* root, const std::map<QString, QString>& pictures)
    {
        Tree tree;
        tree.Add(root, -1, pictures);
        return tree;
    }

    // Built under target and shown; the caller deletes the returned root.
    QWidget* Build(QWidget* target) const
    {
        std::vector<QWidget*> made;
        made.reserve(m_nodes.size());
        for (const Node& node : m_nodes) {
            QWidget* parent = node.parent < 0 ? target : made[node.parent];
            QWidget* widget = nullptr;
            if (!node.text.isEmpty() || !node.picture.isEmpty()) {
                auto* label = new QLabel(parent);
                if (!node.text.isEmpty())
                    label->setText(node.text);
                if (!node.picture.isEmpty())
                    label->setPixmap(QPixmap(node.picture));
                widget = label;
            } else {
                widget = new QWidget(parent);
            }
            widget->setObjectName(node.name);
            widget->setGeometry(node.geometry);
            if (node.hidden)
                widget->hide();
            made.push_back(widget);
        }
        if (made.empty())
            return nullptr;
        made.front()->show();
        QCoreApplication::processEvents();
        return made.front();
    }

    int Size() const { return static_cast<int>(m_nodes.size()); }
    int Labels() const
    {
        int n = 0;
        for (const Node& node : m_nodes)
            n += !node.text.isEmpty() || !node.picture.isEmpty();
        return n;
    }

private:
    void Add(QWidget* widget, int parent, const std::map<QString, QString>& pictures)
    {
        Node node;
        node.parent = parent;
        node.name = widget->objectName();
        node.geometry = widget->geometry();
        node.hidden = widget->isHidden();
        for (const char* property : {"text", "content", "title"}) {
            const QVariant value = widget->property(property);
            if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) {
                node.text = value.toString();
                break;
            }
        }
        if (const auto found = pictures.find(node.name); found != pictures.end())
            node.picture = found->second;
        const int index = static_cast<int>(m_nodes.size());
        m_nodes.push_back(node);
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            Add(child, index, pictures);
    }

    std::vector<Node> m_nodes;
};

}  // namespace cvnPlainTreeLoop
