// The backend's cloud code.
if (process.env.PV_BACKEND_ENV === 'test') require('./test_functions.js');

// The caller's friends: the PV_User records that its PV_Friends object points to, with the
// asked fields only. Answers {objectId (of the PV_Friends object, absent when it has none),
// friends}. The ids arrive as JSON values and go into the queries as such.
Parse.Cloud.define('getFriends', async (req) => {
  const { objectId, userId, returnFields } = req.params;
  if (typeof userId !== 'string' || userId === '') throw new Parse.Error(Parse.Error.INVALID_QUERY, 'userId missing');
  const fields = Array.isArray(returnFields) ? returnFields.filter((f) => typeof f === 'string') : ['userId'];
  const lists = new Parse.Query('PV_Friends');
  let list;
  if (typeof objectId === 'string' && objectId !== '') {
    list = await lists.get(objectId, { useMasterKey: true }).catch(() => undefined);
    if (list && list.get('userId') !== userId) list = undefined;
  }
  if (!list) list = await new Parse.Query('PV_Friends').equalTo('userId', userId).first({ useMasterKey: true });
  if (!list) return { friends: [] };
  const ids = (list.get('friends') || []).map((p) => p.id).filter((id) => typeof id === 'string');
  const users = ids.length
    ? await new Parse.Query('PV_User').containedIn('objectId', ids).select(...fields).limit(1000).find({ useMasterKey: true })
    : [];
  const friends = users.map((u) => {
    const r = {};
    for (const f of fields) if (u.get(f) !== undefined) r[f] = u.get(f);
    return r;
  });
  return { objectId: list.id, friends };
});
