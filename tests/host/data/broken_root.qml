import QtQuick

// A root item that cannot be created.
Item {
    propertyThatDoesNotExist: 1
}
