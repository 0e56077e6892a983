// The event queue: ordering by time, the fixed order of equal-time events
// (which the run loop makes observable), and a depth that no call stack
// could hold if the merge recursed.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kernel/Event.h"
#include "kernel/SkewHeap.h"

using namespace tessarel;

namespace {

// Events are told apart by the wire number they carry.
Event ev(unsigned long time, int id, SignalValue v = ZERO) {
    return Event(time, signalChange, id, v);
}

std::vector<int> drain(SkewHeap& heap) {
    std::vector<int> ids;
    while (!heap.isEmpty()) {
        ids.push_back(heap.min().signalSerialNumber);
        heap.removeMin();
    }
    return ids;
}

std::vector<int> orderOf(const std::vector<unsigned long>& times) {
    SkewHeap heap;
    for (size_t i = 0; i < times.size(); ++i) heap.add(ev(times[i], static_cast<int>(i)));
    return drain(heap);
}

// The merge rules written out as plainly as they read, on a separate node
// type, so that the queue's shapes can be compared against them.
struct Node {
    unsigned long time;
    int id;
    Node* left = nullptr;
    Node* right = nullptr;
};

Node* modelMerge(Node* h1, Node* h2) {
    if (!h1) return h2;
    if (!h2) return h1;
    if (h2->time < h1->time) return modelMerge(h2, h1);
    Node* lchild = h1->left;
    if (lchild) {
        h1->left = modelMerge(h1->right, h2);
        h1->right = lchild;
    } else {
        h1->left = h2;
    }
    return h1;
}

struct Model {
    Node* root = nullptr;
    std::vector<std::unique_ptr<Node>> nodes;
    void add(unsigned long t, int id) {
        nodes.push_back(std::unique_ptr<Node>(new Node{t, id}));
        root = modelMerge(root, nodes.back().get());
    }
    int removeMin() {
        int id = root->id;
        root = modelMerge(root->right, root->left);
        return id;
    }
};

// Both trees written as nested (id left right) text, so a mismatch shows where.
std::string shape(const Event* e) {
    if (!e) return ".";
    return "(" + std::to_string(e->signalSerialNumber) + " " + shape(e->lptr) + " " +
           shape(e->rptr) + ")";
}
std::string shape(const Node* n) {
    if (!n) return ".";
    return "(" + std::to_string(n->id) + " " + shape(n->left) + " " + shape(n->right) + ")";
}

}  // namespace

TEST(SkewHeap, NewQueueIsEmptyAndDumpsOnlyALineEnd) {
    SkewHeap heap;
    EXPECT_EQ(heap.isEmpty(), 1);
    EXPECT_EQ(heap.getLength(), 0);
    testing::internal::CaptureStderr();
    heap.print();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n");
}

TEST(SkewHeap, EqualTimesComeOutInTheOrderTheMergeRulesFix) {
    // Not first-in-first-out: four ties come out A, C, B, D; five A, B, D, C, E.
    EXPECT_EQ(orderOf({5, 5, 5, 5}), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(orderOf({5, 5, 5, 5, 5}), (std::vector<int>{0, 1, 3, 2, 4}));
    // Times 7 (A), 3 (B), 7 (C), 3 (D): B, D, A, C.
    EXPECT_EQ(orderOf({7, 3, 7, 3}), (std::vector<int>{1, 3, 0, 2}));
    // The order of ties hangs on the whole shape, later events included:
    // one event after the four ties, or between them, reorders them. No
    // queue that keeps one list per time, in any fixed order, gives these.
    EXPECT_EQ(orderOf({5, 5, 5, 5, 6}), (std::vector<int>{0, 1, 3, 2, 4}));
    EXPECT_EQ(orderOf({5, 5, 6, 5, 5}), (std::vector<int>{0, 1, 3, 4, 2}));
    EXPECT_EQ(orderOf({5, 5, 5, 6, 5, 6}), (std::vector<int>{0, 2, 4, 1, 3, 5}));
}

TEST(SkewHeap, MinIsACopyOfTheEarliestEvent) {
    SkewHeap heap;
    heap.add(ev(40, 1, ONE));
    heap.add(ev(12, 2, HIZ));
    heap.add(ev(30, 3, XXX));
    Event e = heap.min();
    EXPECT_EQ(e.time, 12u);
    EXPECT_EQ(e.signalSerialNumber, 2);
    EXPECT_EQ(e.sigValue, HIZ);
    EXPECT_EQ(e.eventType, signalChange);
    EXPECT_EQ(heap.getLength(), 3);  // min takes nothing out
}

TEST(SkewHeap, TimesCompareAsUnsigned64Bit) {
    const unsigned long big = 1ul << 63;
    EXPECT_EQ(orderOf({big + 5, 7, ~0ul, big, 0}), (std::vector<int>{4, 1, 3, 0, 2}));
}

TEST(SkewHeap, ShapesFollowTheMergeRulesThroughAddsAndRemovals) {
    // Few distinct times, so that ties decide most of the shape.
    std::mt19937 rng(20200116);
    for (int round = 0; round < 200; ++round) {
        SkewHeap heap;
        Model model;
        int nextId = 0, added = 0, removed = 0;
        for (int step = 0; step < 120; ++step) {
            if (model.root && rng() % 3 == 0) {
                int expected = model.removeMin();
                ASSERT_EQ(heap.min().signalSerialNumber, expected);
                heap.removeMin();
                ++removed;
            } else {
                unsigned long t = rng() % 4;
                model.add(t, nextId);
                heap.add(ev(t, nextId));
                ++nextId;
                ++added;
            }
            ASSERT_EQ(shape(heap.root), shape(model.root)) << "round " << round << " step " << step;
            ASSERT_EQ(heap.getLength(), added - removed);
            ASSERT_EQ(heap.isEmpty(), model.root ? 0 : 1);
        }
    }
}

TEST(SkewHeap, PopOrderFollowsTheMergeRulesUnderARunLoopsTraffic) {
    // As a run uses the queue: all events of the earliest time taken out
    // together, then new ones queued a few units later, so that the heap
    // holds hundreds of events over a handful of times and the walks go
    // deep. The order of every event taken out must be the model's.
    std::mt19937 rng(5378);
    SkewHeap heap;
    Model model;
    int nextId = 0;
    unsigned long now = 0;
    for (int i = 0; i < 300; ++i) {
        model.add(rng() % 17, nextId);
        heap.add(ev(model.nodes.back()->time, nextId++));
    }
    for (int pass = 0; pass < 3000 && model.root; ++pass) {
        now = model.root->time;
        ASSERT_EQ(heap.min().time, now);
        int taken = 0;
        while (model.root && model.root->time == now) {
            ASSERT_EQ(heap.min().signalSerialNumber, model.removeMin()) << "pass " << pass;
            heap.removeMin();
            ++taken;
        }
        // About as many new events as were taken out, at now + 1 .. now + 17.
        const int added = taken + static_cast<int>(rng() % 3) - 1;
        for (int k = 0; k < added; ++k) {
            const unsigned long t = now + 1 + rng() % 17;
            model.add(t, nextId);
            heap.add(ev(t, nextId++));
        }
    }
    ASSERT_EQ(shape(heap.root), shape(model.root));
}

TEST(SkewHeap, TenMillionEventsNeedNoDeepStack) {
    // Alternating low falling times with high rising ones builds a right
    // spine that the drain walks to a depth of half the queue: five million
    // levels, far beyond what a recursive merge could hold on the stack.
    const int n = 10000000;
    auto fill = [n](SkewHeap& heap) {
        for (int i = 0; i < n; ++i) {
            unsigned long t = (i % 2) ? static_cast<unsigned long>(n - i)
                                      : 5ul * n + static_cast<unsigned long>(i);
            heap.add(ev(t, i));
        }
    };
    {
        // The falling times alone form a chain five million long: a queue
        // that ends its life full must be released without deep recursion.
        SkewHeap full;
        fill(full);
    }
    SkewHeap heap;
    fill(heap);
    ASSERT_EQ(heap.getLength(), n);
    unsigned long last = 0;
    int taken = 0;
    bool ordered = true;
    while (!heap.isEmpty()) {
        unsigned long t = heap.min().time;
        if (t < last) ordered = false;
        last = t;
        heap.removeMin();
        ++taken;
    }
    EXPECT_TRUE(ordered);
    EXPECT_EQ(taken, n);
    EXPECT_EQ(heap.getLength(), 0);
}

TEST(SkewHeap, DumpsWalkLeftThenRight) {
    SkewHeap heap;
    heap.add(ev(1, 10, ZERO));
    heap.add(ev(2, 11, ONE));  // becomes the left child of the first
    testing::internal::CaptureStderr();
    heap.print();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              " printEvent()--Time: 1 EventType = 0 signalSerialNumber = 10 sigValue = ZERO\n"
              " down-left"
              " printEvent()--Time: 2 EventType = 0 signalSerialNumber = 11 sigValue = ONE\n"
              " down-left up down-right up"
              " up down-right up\n");
}
