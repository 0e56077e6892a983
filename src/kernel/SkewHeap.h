// SkewHeap -- the queue of pending signal changes, ordered by time.
// Owns its nodes. Filled by the transition code, drained by the run loop.
// The exact merge rules fix the order in which events of equal time come out.
#ifndef TESSAREL_KERNEL_SKEW_HEAP_H
#define TESSAREL_KERNEL_SKEW_HEAP_H

#include <cassert>

#include "kernel/Event.h"

namespace tessarel {

class SkewHeap {
public:
    Event* root;  // earliest event; null when empty
    int length;   // number of events queued

    SkewHeap()
        : root(nullptr), length(0), freeNodes(nullptr), blocks(nullptr), numberOfBlocks(0),
          blockRoom(0) {}
    ~SkewHeap();
    void add(Event qe) {  // queues a copy of qe
        add(qe.time, static_cast<EventType>(qe.eventType), qe.signalSerialNumber, qe.sigValue);
    }
    // The same from the fields: what the scheduler calls, so that no Event
    // is built on the stack for it.
    void add(unsigned long time, EventType eventType, int signalSerialNumber,
             SignalValue sigValue) {
        Event* node = newNode();
        node->rptr = nullptr;  // insert sets lptr
        node->time = time;
        node->eventType = eventType;
        node->signalSerialNumber = signalSerialNumber;
        node->sigValue = sigValue;
        insert(node);
        length++;
    }
    // The same on a node known to be free (hasFreeNode): no call on the
    // way, so a caller that tests first stays a leaf on its common path.
    void addToFreeNode(unsigned long time, EventType eventType, int signalSerialNumber,
                       SignalValue sigValue) {
        assert(freeNodes && "SkewHeap::addToFreeNode without a free node");
        Event* node = freeNodes;
        freeNodes = node->lptr;
        node->rptr = nullptr;  // insert sets lptr
        node->time = time;
        node->eventType = eventType;
        node->signalSerialNumber = signalSerialNumber;
        node->sigValue = sigValue;
        insert(node);
        length++;
    }
    bool hasFreeNode() const { return freeNodes != nullptr; }
    void addBlock();  // a block of free nodes
    int isEmpty() const { return root == nullptr; }
    Event min() const {  // copy of the earliest event; queue not empty
        assert(root && "SkewHeap::min on an empty queue");
        return *root;
    }
    void removeMin() {  // drops the earliest event; queue not empty
        assert(root && "SkewHeap::removeMin on an empty queue");
        Event* old = root;
        root = merge(old->rptr, old->lptr);
        old->lptr = freeNodes;
        freeNodes = old;
        length--;
    }
    int getLength() const { return length; }
    // Merges two heaps and returns the new top; on equal times h1 stays on top.
    static Event* merge(Event* h1, Event* h2);
    void print();               // whole heap on standard error
    void traverse(Event* ptr);  // one subtree on standard error

private:
    // Nodes come from blocks of many, and a released node is kept for the
    // next add: the queue's traffic costs no allocation per event.
    Event* freeNodes;    // released nodes, linked through lptr; null when none
    Event** blocks;      // every block allocated, released by the destructor
    int numberOfBlocks;  // entries used in blocks
    int blockRoom;       // entries blocks has room for
    Event* newNode() {
        if (!freeNodes) addBlock();
        Event* node = freeNodes;
        freeNodes = node->lptr;
        return node;
    }
    // merge(root, node) for a node without children, in one loop.
    void insert(Event* node);
    SkewHeap(const SkewHeap&) = delete;
    SkewHeap& operator=(const SkewHeap&) = delete;
};

// The recursive rules, unrolled: the shapes are exactly those of
//   merge(h1, h2) = h1 with left = merge(h1.right, h2), right = h1.left
// when h1 has a left child, and h1 with left = h2 when it has none (nor, then,
// a right child), h1 being the heap with the smaller time, the first one on
// a tie, which fixes the order of equal-time events.
inline Event* SkewHeap::merge(Event* h1, Event* h2) {
    if (!h1) return h2;
    if (!h2) return h1;
    if (h2->time < h1->time) {
        Event* const t = h1;
        h1 = h2;
        h2 = t;
    }
    Event* const top = h1;
    // Invariant at the top of the loop: h1 stays where it is, and its left
    // slot is the place of merge(h1.right, h2), h2 never empty. A node
    // without a left child has no right child either, so the empty right
    // child covers both rules' ends: the old left child (null or not) moves
    // to the right and h2 takes the left slot.
    for (;;) {
        Event* const lchild = h1->lptr;
        Event* right = h1->rptr;
        assert((lchild || !right) && "a node without a left child has no right child");
        h1->rptr = lchild;
        if (!right) {
            h1->lptr = h2;
            return top;
        }
        Event* other = h2;
        if (other->time < right->time) {
            Event* const t = right;
            right = other;
            other = t;
        }
        h1->lptr = right;
        h1 = right;
        h2 = other;
    }
}

// merge(root, node) where node has no children, the case of every add: the
// merge's walk with the new node's time in hand. The node takes the place of
// the first subtree on the walk whose top is later than it (that subtree
// becomes its left child) or that is empty. A top that is not later stays
// where it is: its old left child becomes its right child, and the walk goes
// on into its old right child, bound for its left slot; a top without a left
// child takes the node there and the walk ends.
inline void SkewHeap::insert(Event* node) {
    const unsigned long time = node->time;
    Event* h = root;
    if (!h || time < h->time) {
        node->lptr = h;
        root = node;
        return;
    }
    // Invariant at the top of the loop: h stays where it is and its left
    // slot is the place the rest of the walk fills. As in merge, an empty
    // right child also stands for a top without children. Two steps a
    // round, each node in a variable of its own, so that no register is
    // copied between steps.
    for (;;) {
        Event* const right = h->rptr;
        assert((h->lptr || !right) && "a node without a left child has no right child");
        h->rptr = h->lptr;
        if (!right || time < right->time) {
            node->lptr = right;
            h->lptr = node;
            return;
        }
        h->lptr = right;
        Event* const next = right->rptr;
        assert((right->lptr || !next) && "a node without a left child has no right child");
        right->rptr = right->lptr;
        if (!next || time < next->time) {
            node->lptr = next;
            right->lptr = node;
            return;
        }
        right->lptr = next;
        h = next;
    }
}

}  // namespace tessarel

#endif
