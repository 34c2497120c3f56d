package com.example.workers;

// The module class of the debugger's stop tests: two named threads run one
// shared loop while the main thread ticks. Lines the tests aim at carry a
// marker comment "@name"; the tests find them by the marker.
public class Workers implements Runnable
{
    static volatile long shared;
    static volatile boolean reached;
    static volatile boolean made;

    int level;

    public Workers()
    {
        level = 1;
        made = true;
    }

    // A worker the author steps out of its run, which is all one line: at a
    // level below 0 it throws what nobody catches, else it returns.
    Workers (int level)
    {
        this.level = level;
    }

    @Override
    public void run() { if (level < 0) throw new IllegalStateException ("thrown under the step"); shared++; } // @run-line

    // Reaches its breakpoint only once the worker has ended.
    static void Watch (Thread worker)
    {
        try { worker.join(); } catch (InterruptedException e) { return; }
        System.out.println ("watched " + worker.getName());  // @watched
    }

    // The loop both workers run.
    static void Spin()
    {
        long mine = 0;
        for (;;)
        {
            mine++;
            shared++;                                   // @shared-loop
            mine += shared & 1;                         // @after-shared

            mine--;
        }
    }

    // Returns once an instance of the class has been made.
    static int WaitForInstance()
    {
        int waited = 0;                                 // @wait-start
        reached = true;
        while (! made)
            waited++;
        return waited;
    }

    // Lines of comment alone between two lines of code.
    static int Commented()
    {
        int first = 1;                                  // @comment-first
        // a line comment alone                            @comment-line
        /* a block comment alone */                     // @comment-block
        /* a block comment                                 @comment-block-start
           running over lines                              @comment-block-inside
        */                                              // @comment-block-end
        int second = first + 1;                         // @comment-code
        return second;
    }

    static volatile boolean released;
    static volatile boolean arrived;

    // The main thread lets the worker go and waits for it.
    static void ReleaseAndWait()
    {
        released = true;                                // @release
        while (! arrived) Thread.onSpinWait();          // @wait-arrival
        System.out.println ("the worker arrived");      // @after-arrival
    }

    // The worker's part: it arrives once it is let go.
    static void Arrive()
    {
        while (! released)
            Thread.onSpinWait();
        arrived = true;                                 // @arrive
    }

    // A call into a class whose source is not among the tabs.
    static int ReadGauge()
    {
        int value = com.example.library.Gauge.Read (3); // @read-gauge
        return value;
    }

    public static void main (String[] args) throws Exception
    {
        Runnable spin = Workers::Spin;
        System.out.println ("spin class " + spin.getClass().getName());
        new Thread (spin, "Worker-Alpha").start();
        new Thread (spin, "Worker-Beta").start();
        for (int tick = 1;; tick++)
        {
            Thread.sleep (20);
            System.out.println ("tick " + tick);
        }
    }
}

// A worker waits for the module's instance, which the main thread makes only
// after the worker has started waiting.
class CaptureLate
{
    public static void main (String[] args) throws Exception
    {
        Thread alpha = new Thread (() -> {
            int waited = Workers.WaitForInstance();     // @call-wait
            System.out.println ("the worker saw the instance " + (waited >= 0));
        }, "Worker-Alpha");
        alpha.start();
        while (! Workers.reached)
            Thread.onSpinWait();
        Workers instance = new Workers();
        alpha.join();
        System.out.println ("CaptureLate done " + instance.level);
    }
}

class Commented
{
    public static void main (String[] args)
    {
        System.out.println ("Commented done " + Workers.Commented());
    }
}

// While the main thread is stepped, the worker reaches its breakpoint.
class PassOver
{
    public static void main (String[] args) throws Exception
    {
        Thread beta = new Thread (Workers::Arrive, "Worker-Beta");
        beta.start();
        Workers.ReleaseAndWait();
        beta.join();
        System.out.println ("PassOver done");
    }
}

class ReadsGauge
{
    public static void main (String[] args)
    {
        System.out.println ("ReadsGauge done " + Workers.ReadGauge());
    }
}


// A worker ends while the author steps it: first by an exception nobody
// catches, then by returning from its run. Another thread reaches its
// breakpoint once the worker has ended.
class StepEnds
{
    public static void main (String[] args) throws Exception
    {
        for (int level : new int[] { -1, 1 })
        {
            Thread worker = new Thread (new Workers (level), level < 0 ? "Worker-Thrower" : "Worker-Returner");
            Thread watcher = new Thread (() -> Workers.Watch (worker), "Worker-Watcher");
            worker.start();
            watcher.start();
            watcher.join();
        }
        System.out.println ("StepEnds done");
    }
}
