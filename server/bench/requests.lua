-- wrk script: GET /api/files or POST /api/files/save (a 2 KB document) as the users listed in
-- the file named by the USERS environment variable, taking turns. MODE is "list" or "save".
local users = {}
local turn = 0
local mode = os.getenv("MODE")
local content = string.rep("Quillory benchmark text. ", 82):sub(1, 2048)

function init(args)
  for line in io.lines(os.getenv("USERS")) do
    local name, token = line:match("^(%S+) (%S+)$")
    if name then table.insert(users, { name = name, token = token }) end
  end
  turn = math.random(#users)
end

function request()
  turn = turn % #users + 1
  local user = users[turn]
  local headers = { ["Authorization"] = "Bearer " .. user.token }
  if mode == "save" then
    headers["Content-Type"] = "application/json"
    local body = string.format('{"username":"%s","filename":"bench/doc%d.md","content":"%s"}',
                               user.name, math.random(0, 99), content)
    return wrk.format("POST", "/api/files/save", headers, body)
  end
  return wrk.format("GET", "/api/files?username=" .. user.name, headers)
end

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  io.write(string.format("RESULT %.0f %.2f %d\n", summary.requests / seconds,
                         latency:percentile(99) / 1000, summary.errors.status))
end
