package com.example.anon;

// Work handed over in anonymous classes, one inside the other, as module
// code hands listeners and runnables around.
public class Anon
{
    static int total;

    static void Spin (Runnable work)
    {
        work.run();
    }

    public static void main (String[] args) throws Exception
    {
        Spin (new Runnable()
        {
            public void run()
            {
                total += 1;   // @inRun
                Runnable inner = new Runnable()
                {
                    public void run()
                    {
                        total += 10;   // @inInner
                    }
                };
                inner.run();
            }
        });
        total += 100;   // @after
        System.out.println ("total " + total);
        Thread.sleep (600000);
    }
}
