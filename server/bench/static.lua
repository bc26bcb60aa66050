-- wrk script for the static reference: only prints the result line in the same form.
function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  io.write(string.format("RESULT %.0f %.2f %d\n", summary.requests / seconds,
                         latency:percentile(99) / 1000, summary.errors.status))
end
