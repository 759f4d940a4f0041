// Compiled with -fsyntax-only by the compile tests (tests/compile/CMakeLists.txt): as it stands
// it must compile; with one of the MISUSE_* macros defined it must fail with the diagnostic that
// the test names. Each misuse is a way a raw pointer or a wrong class could slip past RefPtr.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using q2d::Node;
using q2d::RefPtr;
using q2d::Sprite;

void allowed() {
    RefPtr<Node> node = Node::create();
    RefPtr<Node> up = Sprite::create("a.png");  // up the class tree
    Node* looked = node.get();                  // a raw pointer is asked for by name
    RefPtr<Node> shared(looked);                // and becomes an owner only when said so
    RefPtr<Sprite> down = q2d::refCast<Sprite>(up);
    (void)shared;
    (void)down;
}

#if defined(MISUSE_RAW_FROM_FACTORY)
void misuse() {
    Node* n = Node::create();  // would dangle at the end of the statement
    (void)n;
}
#elif defined(MISUSE_IMPLICIT_DOWNCAST)
void misuse() {
    RefPtr<Sprite> s = Node::create();
    (void)s;
}
#elif defined(MISUSE_DIRECT_DOWNCAST)
void misuse() {
    RefPtr<Sprite> s(Node::create());
    (void)s;
}
#elif defined(MISUSE_RAW_BECOMES_OWNER)
void misuse(Node* raw) {
    RefPtr<Node> owner = raw;
    (void)owner;
}
#endif
