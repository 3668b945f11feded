// Timed events of a player kept in the database (class PV_Event), so that every server process
// counts the same: renames and pushes for their limits.
async function countSince(userId, kind, seconds) {
  return new Parse.Query('PV_Event')
    .equalTo('userId', userId)
    .equalTo('kind', kind)
    .greaterThan('createdAt', new Date(Date.now() - seconds * 1000))
    .count({ useMasterKey: true });
}

async function record(userId, kind) {
  const e = new Parse.Object('PV_Event');
  e.set({ userId, kind });
  await e.save(null, { useMasterKey: true });
}

module.exports = { countSince, record };
