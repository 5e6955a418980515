#pragma once

#include "foundation/String.h"
#include "foundation/Thread.h"
#include "foundation/TreeNode.h"

namespace Qx {

// A named document that the core reads section by section, like the main
// resource document, on a thread of its own ("Execute"). Its lock is held for
// the whole run, so one script never runs twice at once.
class Script : public Thread::Lockable {
public:
    // Loads the file called `name`, if there is one.
    explicit Script(const String& name);

    // Reads a "Script" section: "Source" (the file to load) and "Serializable".
    bool SerializeFrom(const TreeNode& node);
    // Adds a "Script" section when the script came from a "Source".
    bool SerializeTo(TreeNode& parent) const;

    // A name and a document with at least one section.
    bool IsValid() const;
    const String& GetName() const { return mName; }
    const TreeNode& GetDocument() const { return mDocument; }

private:
    String mName;
    String mSource;
    TreeNode mDocument;
    bool mSerializable = false;
};

}  // namespace Qx
