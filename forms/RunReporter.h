#pragma once
// Who decides what the user sees of a run: one map's console and boxes (TMapReporter), or a
// batch's rows and summary (TBatchQueue). A job asks it what only the user may decide and tells it
// of the start and of the end; it never shows anything itself.
class TConsoleLines;
class TDecompileJob;
struct TDecompilePlan;

class TRunReporter {
public:
    virtual ~TRunReporter() = default;

    // Before the start, a result from before lies where the decompiler writes: whether the run
    // may replace it.
    virtual bool MayReplaceResult(const TDecompilePlan& Plan) = 0;
    // Where the output goes once the decompiler has started: empty lines, which must outlive the job.
    virtual TConsoleLines& Output(const TDecompileJob& Job) = 0;
    // The decompiler has started, and the line that names its Java is written.
    virtual void Started(TDecompileJob& Job, const TDecompilePlan& Plan) = 0;
    // The run is over, however it ended (Job.Outcome()), before or after its start; the job's
    // Finished follows.
    virtual void Ended(TDecompileJob& Job) = 0;
};
